#pragma once
// The tooltips of the fields and check boxes, made from the model's table
// of them: what the value does, its default and how a number is written.
#include <string>
#include <string_view>

#include "model/parameters.h"

namespace quarnel {

std::string FieldToolTip(TField field, std::string_view decimalSymbol);
std::string CheckBoxToolTip(TCheckBox box);

}  // namespace quarnel
