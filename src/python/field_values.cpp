/*
 * Converts Python arguments into the texts, flags and sizes that a run's set-up takes. FieldText
 * passes a str on through Utf8Argument and writes numbers out as text, so that both kinds of
 * argument end in the same form. Bools are recognised separately throughout, since Python would
 * let them pass as integers. Errors name the keyword they concern.
 */
#include "field_values.h"

#include <cmath>
#include <memory>

#include "front/option_values.h"

namespace py = pybind11;

namespace quarnel::python {

namespace {

std::string TypeName(const py::handle& value) {
  return py::str(py::type::of(value).attr("__name__")).cast<std::string>();
}

// NumPy's bool type is called bool_ before NumPy 2 and bool since; comparing names needs no import
// of NumPy.
bool IsNumpyBool(const py::handle& value) {
  const py::handle type = py::type::of(value);
  return py::str(type.attr("__module__")).cast<std::string>() == "numpy" &&
         (TypeName(value) == "bool_" || TypeName(value) == "bool");
}

// The shortest text that reads back to the same double, as Python's repr
// writes it but without repr's ".0" after a whole number (2.0 is "2", so a
// whole-number field takes it).
std::string ShortestText(double value) {
  // The text is allocated by Python and must be released with PyMem_Free, hence the deleter.
  const std::unique_ptr<char, void (*)(void*)> text(PyOS_double_to_string(value, 'r', 0, 0, nullptr), PyMem_Free);
  if (!text) throw py::error_already_set();
  return text.get();
}

}  // namespace

std::string Utf8Argument(std::string_view name, const py::object& value) {
  // surrogateescape turns U+DC80 to U+DCFF back into the single bytes they stand for, U+DCE9 into
  // the byte E9, so the result need not be valid UTF-8.
  const auto bytes = py::reinterpret_steal<py::object>(PyUnicode_AsEncodedString(value.ptr(), "utf-8", "surrogateescape"));
  if (!bytes) {
    PyErr_Clear();
    throw py::value_error(std::string(name) + " wants text that is valid Unicode; this one has a lone surrogate");
  }
  return bytes.cast<std::string>();
}

std::string FieldText(std::string_view name, const py::object& value, std::string_view decimalSymbol) {
  if (py::isinstance<py::str>(value)) return Utf8Argument(name, value);
  // True would pass as 1.
  if (py::isinstance<py::bool_>(value) || IsNumpyBool(value)) {
    throw py::type_error(std::string(name) + " wants a number or a text (str), not bool");
  }
  // NumPy's float64 derives from Python's float and is taken here; float32 does not, and ends at
  // the TypeError below.
  if (PyFloat_Check(value.ptr())) {
    const double number = PyFloat_AsDouble(value.ptr());
    if (!std::isfinite(number)) {
      throw py::value_error(std::string(name) + " wants a finite number, not " + ShortestText(number));
    }
    std::string text;
    // The symbol may be longer than one byte, so the text is rebuilt: 0.5 with a comma gives
    // "0,5", while 1e-07 has no point to replace.
    for (const char c : ShortestText(number)) text += c == '.' ? std::string(decimalSymbol) : std::string(1, c);
    return text;
  }
  // Going through a Python int keeps integers of any size exact and writes NumPy's as plain
  // digits.
  if (PyIndex_Check(value.ptr())) {
    return py::str(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()))).cast<std::string>();
  }
  throw py::type_error(std::string(name) + " wants a number or a text (str) as the window's field holds it, not " +
                       TypeName(value));
}

bool CheckBoxValue(std::string_view name, const py::object& value) {
  if (!py::isinstance<py::bool_>(value) && !IsNumpyBool(value)) {
    throw py::type_error(std::string(name) + " wants True or False, not " + TypeName(value));
  }
  return PyObject_IsTrue(value.ptr()) == 1;
}

std::pair<std::int32_t, std::int32_t> LatticeValue(const py::object& value) {
  if (py::isinstance<py::str>(value)) {
    try {
      return ReadLattice(Utf8Argument("lattice", value));
    } catch (const EOptionError& error) {
      // The command line's words, said of the keyword: "lattice wants COLSxROWS, …".
      throw py::value_error(std::string(error.what()).substr(2));
    }
  }
  try {
    // A wrong length, a float among the two or a number beyond 32 bits fails the cast, and all get
    // the same TypeError.
    return value.cast<std::pair<std::int32_t, std::int32_t>>();
  } catch (const py::cast_error&) {
    throw py::type_error("lattice wants (columns, rows) or a text \"COLSxROWS\", not " + TypeName(value));
  }
}

}  // namespace quarnel::python
