/*
 * Makes Python keywords from option names by turning each '-' into '_', and finds a field or check
 * box by its keyword. The lookups convert every option they compare, so a name still spelled with
 * '-' matches nothing and gives nullopt.
 */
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

// A table's keywords in its order (the order of its enumeration), made
// once and kept.
template <const auto& Table>
const char* Stored(std::size_t index) {
  // One static array per Table, filled on the first call. It owns the strings, so the pointers
  // returned stay valid after the call, which those into a temporary Keyword result would not.
  static const auto names = [] {
    std::array<std::string, Table.size()> all;
    for (std::size_t i = 0; i < Table.size(); ++i) all[i] = Keyword(Table[i].Option);
    return all;
  }();
  return names[index].c_str();
}

const char* StoredKeyword(TField field) { return Stored<Fields>(static_cast<std::size_t>(field)); }
const char* StoredKeyword(TCheckBox box) { return Stored<CheckBoxes>(static_cast<std::size_t>(box)); }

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
