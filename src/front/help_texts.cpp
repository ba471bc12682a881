/*
 * Builds the hover texts of the form's fields and check boxes, and the spoken names of components
 * without a caption. Both tooltip functions tidy the caption with Title, then add the help
 * sentence and the default; a field that takes a real number also gets an example in the current
 * decimal symbol.
 */
#include "front/help_texts.h"

#include <cctype>

namespace quarnel {

namespace {

// "interface size :" → "Interface size"
std::string Title(std::string_view caption) {
  std::string title(caption);
  while (!title.empty() && (title.back() == ':' || title.back() == ' ')) title.pop_back();
  // The cast matters: toupper on a negative char, as a byte outside ASCII can be, is undefined.
  if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  return title;
}

}  // namespace

std::string FieldToolTip(TField field, std::string_view decimalSymbol) {
  const TFieldInfo& info = Info(field);
  std::string tip = Title(info.Caption) + ": " + FieldHelp(field) + ".\nDefault: " + DefaultText(field, decimalSymbol);
  if (info.Kind == TFieldKind::Integer) return tip + " (a whole number)";
  const std::string symbol(decimalSymbol);
  // With a comma as symbol the tip ends with 1,5 or 2e-3 as its examples.
  return tip + " (decimal symbol \"" + symbol + "\", e.g. 1" + symbol + "5 or 2e-3)";
}

std::string_view AccessibleName(TComponentKind kind) {
  switch (kind) {
    case TComponentKind::Panel:
      return "lattice: white cells are solid, the grays the potential of the melt; the cell under the mouse is on "
             "the status line";
    case TComponentKind::Chart:
      return "chart of the entire potential against the step";
    case TComponentKind::PaceBox:
      return "pace";
    case TComponentKind::StatusLine:
      return "status";
    default:
      return {};
  }
}

std::string CheckBoxToolTip(TCheckBox box) {
  const TCheckBoxInfo& info = Info(box);
  return Title(info.Caption) + ": " + std::string(info.Help) + ".\nDefault: off";
}

}  // namespace quarnel
