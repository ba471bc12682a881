#include "keyword_names.h"

#include <array>

namespace quarnel::python {

namespace {

constexpr std::array<std::string_view, AllFields.size()> FieldKeywords{
    "iterations", "diffusion", "interface_const", "death_age", "threshold", "interface_size", "noise", "multiplier"};

constexpr std::array<TCheckBox, 3> AllCheckBoxes{TCheckBox::Cb_aging, TCheckBox::Cb_rand, TCheckBox::Cb_Field};
constexpr std::array<std::string_view, AllCheckBoxes.size()> CheckBoxKeywords{"aging", "random_seed", "field"};

}  // namespace

std::string_view KeywordName(TField field) { return FieldKeywords[static_cast<std::size_t>(field)]; }

std::string_view KeywordName(TCheckBox box) { return CheckBoxKeywords[static_cast<std::size_t>(box)]; }

std::optional<TField> FieldByKeyword(std::string_view name) {
  for (TField field : AllFields) {
    if (KeywordName(field) == name) return field;
  }
  return std::nullopt;
}

std::optional<TCheckBox> CheckBoxByKeyword(std::string_view name) {
  for (TCheckBox box : AllCheckBoxes) {
    if (KeywordName(box) == name) return box;
  }
  return std::nullopt;
}

}  // namespace quarnel::python
