#include "model/parameters.h"

#include "model/rounding.h"
#include "model/text_conversion.h"

namespace quarnel {

std::string DefaultText(TField field, std::string_view decimalSymbol) {
  const auto real = [decimalSymbol](std::string_view whole, std::string_view fraction) {
    return std::string(whole) + std::string(decimalSymbol) + std::string(fraction);
  };
  switch (field) {
    case TField::E_iterate: return "5";
    case TField::E_diffEff: return real("1", "0");
    case TField::E_interEff: return real("1", "5");
    case TField::E_death: return "500";
    case TField::E_thresh: return real("0", "09");
    case TField::E_interf: return real("0", "02");
    case TField::E_noise: return real("0", "4");
    case TField::E_multi: return "2";
  }
  return {};
}

std::string_view FieldName(TField field) {
  switch (field) {
    case TField::E_iterate: return "E_iterate";
    case TField::E_diffEff: return "E_diffEff";
    case TField::E_interEff: return "E_interEff";
    case TField::E_death: return "E_death";
    case TField::E_thresh: return "E_thresh";
    case TField::E_interf: return "E_interf";
    case TField::E_noise: return "E_noise";
    case TField::E_multi: return "E_multi";
  }
  return {};
}

std::int32_t ReadInteger(const TParameterSource& source, TField field) {
  return StrToInt(source.FieldText(field));
}

double ReadReal(const TParameterSource& source, TField field) {
  return ToDouble(StrToFloat(source.FieldText(field), source.DecimalSymbol()));
}

TFieldTexts::TFieldTexts(std::string decimalSymbol) : FDecimalSymbol(std::move(decimalSymbol)) {
  for (TField field : AllFields) FTexts[Slot(field)] = DefaultText(field, FDecimalSymbol);
}

}  // namespace quarnel
