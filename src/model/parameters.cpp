/*
 * Supplies the parameters' default texts and help from the Fields table, and turns the texts of a
 * source into numbers. A conversion that fails does not know which field it was reading, so the
 * readers here add the field to the error and pass it on.
 */
#include "model/parameters.h"

#include <algorithm>

#include "model/errors.h"
#include "model/rounding.h"
#include "model/text_conversion.h"

namespace quarnel {

namespace {
// The tables are indexed by their enums.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    if (static_cast<std::size_t>(Fields[i].Field) != i) return false;
  }
  for (std::size_t i = 0; i < CheckBoxes.size(); ++i) {
    if (static_cast<std::size_t>(CheckBoxes[i].Box) != i) return false;
  }
  return true;
}
// Looking up an entry by its enum value is only right while the tables keep this order, so a
// misplaced entry stops the build.
static_assert(InEnumOrder());
}  // namespace

std::string DefaultText(TField field, std::string_view decimalSymbol) {
  const TFieldInfo& info = Info(field);
  std::string text(info.Default);
  if (info.Kind == TFieldKind::Real) {
    // Only reals have a decimal point to translate: with "," as symbol, "0.5" becomes "0,5".
    if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimalSymbol);
  }
  return text;
}

std::string FieldHelp(TField field) {
  const TFieldInfo& info = Info(field);
  return std::string(info.Help) + (info.ReadAt == TReadAt::Setup ? "; taken at a new setup" : "");
}

std::vector<TField> FieldsReadAt(TReadAt moment) {
  std::vector<const TFieldInfo*> read;
  for (const TFieldInfo& info : Fields) {
    if (info.ReadAt == moment) read.push_back(&info);
  }
  // The reading order is the table's ReadOrder, not its enum order; it decides which field's error
  // is met first.
  std::sort(read.begin(), read.end(), [](auto* a, auto* b) { return a->ReadOrder < b->ReadOrder; });
  std::vector<TField> fields;
  for (const TFieldInfo* info : read) fields.push_back(info->Field);
  return fields;
}

std::int32_t ReadInteger(const TParameterSource& source, TField field) {
  try {
    return StrToInt(source.FieldText(field));
  } catch (EConvertError& error) {
    error.Field = field;
    // The error is caught by reference and rethrown bare, so the caller gets the same object with
    // its field filled in.
    throw;
  }
}

double ReadReal(const TParameterSource& source, TField field) {
  try {
    return ToDouble(StrToFloat(source.FieldText(field), source.DecimalSymbol()));
  } catch (EConvertError& error) {
    error.Field = field;
    throw;
  } catch (EFloatingPointError& error) {
    error.Cause = TFaultCause{TFaultSource::Text, field};
    throw;
  }
}

TFieldTexts::TFieldTexts(std::string decimalSymbol) : FDecimalSymbol(std::move(decimalSymbol)) {
  // The parameter has been moved from by now, so the member is what must be passed.
  for (const TFieldInfo& info : Fields) FTexts[Slot(info.Field)] = DefaultText(info.Field, FDecimalSymbol);
}

}  // namespace quarnel
