#pragma once
// The values the fields, check boxes and lattice take from Python: a text as
// the window's field holds it, or a Python number written as that text.
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace quarnel::python {

// A str as UTF-8. A byte that is not UTF-8 comes as Python decodes file
// names, as a surrogate from U+DC80 to U+DCFF (what text() gives for it);
// any other lone surrogate is refused.
std::string Utf8Argument(std::string_view name, const pybind11::object& value);

// A field's text: a str as it is; an int in decimal digits; a float as the
// shortest text that reads back to it (Python's repr, 2.0 as "2"), its "."
// written as the run's decimal symbol. TypeError or ValueError naming the keyword.
std::string FieldText(std::string_view name, const pybind11::object& value, std::string_view decimalSymbol);

// A check box: True or False (a NumPy bool too), nothing that merely has a
// truth value.
bool CheckBoxValue(std::string_view name, const pybind11::object& value);

// (columns, rows), or "COLSxROWS" as the command line and links write it.
std::pair<std::int32_t, std::int32_t> LatticeValue(const pybind11::object& value);

}  // namespace quarnel::python
