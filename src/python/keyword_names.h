#pragma once
// The Python names of the window's fields and check boxes: quarnel-batch's
// option names with "_" for "-" ("--interface-const" is interface_const).
#include <optional>
#include <string>
#include <string_view>

#include "model/parameters.h"

namespace quarnel::python {

std::string KeywordName(TField field);
std::string KeywordName(TCheckBox box);

// The same, kept for the life of the module: pybind11's keyword arguments
// hold on to their names.
const char* StoredKeyword(TField field);
const char* StoredKeyword(TCheckBox box);

std::optional<TField> FieldByKeyword(std::string_view name);
std::optional<TCheckBox> CheckBoxByKeyword(std::string_view name);

}  // namespace quarnel::python
