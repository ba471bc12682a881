#pragma once
// The tooltips of the fields and check boxes, made from the model's table
// of them: what the value does, its default and how a number is written;
// and what a screen reader says of the components without a caption.
#include <string>
#include <string_view>

#include "front/form_layout.h"
#include "model/parameters.h"

namespace quarnel {

std::string FieldToolTip(TField field, std::string_view decimalSymbol);
std::string CheckBoxToolTip(TCheckBox box);
// Empty for the components that have a caption or say nothing.
std::string_view AccessibleName(TComponentKind kind);

}  // namespace quarnel
