#include "keyword_names.h"

#include <algorithm>

namespace quarnel::python {

namespace {

std::string Keyword(std::string_view option) {
  std::string name(option);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

}  // namespace

std::string KeywordName(TField field) { return Keyword(Info(field).Option); }

std::optional<TField> FieldByKeyword(std::string_view name) {
  for (const TFieldInfo& field : Fields) {
    if (Keyword(field.Option) == name) return field.Field;
  }
  return std::nullopt;
}

std::optional<TCheckBox> CheckBoxByKeyword(std::string_view name) {
  for (const TCheckBoxInfo& box : CheckBoxes) {
    if (Keyword(box.Option) == name) return box.Box;
  }
  return std::nullopt;
}

}  // namespace quarnel::python
