#include "keyword_names.h"

#include <algorithm>
#include <array>

namespace quarnel::python {

namespace {

std::string Keyword(std::string_view option) {
  std::string name(option);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

}  // namespace

std::string KeywordName(TField field) { return Keyword(Info(field).Option); }
std::string KeywordName(TCheckBox box) { return Keyword(Info(box).Option); }

const char* StoredKeyword(TField field) {
  static const auto names = [] {
    std::array<std::string, Fields.size()> all;
    for (const TFieldInfo& info : Fields) all[static_cast<std::size_t>(info.Field)] = KeywordName(info.Field);
    return all;
  }();
  return names[static_cast<std::size_t>(field)].c_str();
}

const char* StoredKeyword(TCheckBox box) {
  static const auto names = [] {
    std::array<std::string, CheckBoxes.size()> all;
    for (const TCheckBoxInfo& info : CheckBoxes) all[static_cast<std::size_t>(info.Box)] = KeywordName(info.Box);
    return all;
  }();
  return names[static_cast<std::size_t>(box)].c_str();
}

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
