#pragma once
// The Python names of the window's fields and check boxes: quarnel-batch's
// option names with "_" for "-" ("--interface-const" is interface_const).
#include <optional>
#include <string>
#include <string_view>

#include "model/parameters.h"

namespace quarnel::python {

std::string KeywordName(TField field);

std::optional<TField> FieldByKeyword(std::string_view name);
std::optional<TCheckBox> CheckBoxByKeyword(std::string_view name);

}  // namespace quarnel::python
