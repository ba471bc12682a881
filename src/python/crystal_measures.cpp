/*
 * Turns masks handed over from Python into crystal measures, and measures into a Python dict.
 * MeasureMask leads: it checks the mask and the origin, wraps NumPy's own memory as a TSolidMask,
 * asks whether the working memory fits and only then measures. The tip velocity comes last because
 * it needs the reach just measured; it puts the earlier mask through the same checks. Arguments
 * that cannot be taken end as Python exceptions that say what was wanted and what came.
 */
#include "crystal_measures.h"

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "model/memory_check.h"
#include "model/tip_history.h"
#include "system/memory_probe.h"

namespace py = pybind11;

namespace quarnel::python {

// Values and names are paired by index alone, so MeasureValues and MeasureNames must keep the same
// order.
py::dict MeasuresDict(const TCrystalMeasures& measures) {
  py::dict result;
  const auto values = MeasureValues(measures);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::optional<double>>) {
            result[MeasureNames[i]] = value ? py::object(py::float_(*value)) : py::object(py::none());
          } else if constexpr (std::is_same_v<T, bool>) {
            // Without a branch of its own a bool would fall to the integer branch and reach Python
            // as 0 or 1.
            result[MeasureNames[i]] = py::bool_(value);
          } else {
            result[MeasureNames[i]] = py::int_(value);
          }
        },
        values[i]);
  }
  return result;
}

namespace {

std::string TypeName(const py::handle& value) { return py::str(value.get_type().attr("__name__")).cast<std::string>(); }

// A shape as NumPy writes it: (3, 4).
std::string ShapeText(const py::array& mask) {
  std::string text = "(";
  for (py::ssize_t axis = 0; axis < mask.ndim(); ++axis) {
    text += (axis == 0 ? "" : ", ") + std::to_string(mask.shape(axis));
  }
  // One axis needs the trailing comma of a Python tuple, (3,), and a mask without axes gives ().
  return text + (mask.ndim() == 1 ? ",)" : ")");
}

// The mask as an array of bool, 2-D, of one cell or more and sides the
// model takes; an array is looked at where it lies, never copied.
py::array MaskArgument(const py::object& given) {
  // A nested list of bools converts, as NumPy converts it.
  const bool nested = py::isinstance<py::sequence>(given) && !py::isinstance<py::str>(given) &&
                      !py::isinstance<py::bytes>(given);
  // A str or bytes is a sequence too; let through, it would become an array without axes and draw
  // a complaint about its shape instead of its type.
  if (!py::isinstance<py::array>(given) && !nested) {
    throw py::type_error("measure wants the mask as a 2-D array of bool, not " + TypeName(given));
  }
  // On failure ensure clears NumPy's error and returns an empty handle, so the test below can
  // throw its own message with no other error pending.
  const py::array mask = py::array::ensure(given);
  if (!mask) {
    throw py::type_error("measure wants the mask as a 2-D array of bool; NumPy makes no array of this " +
                         TypeName(given));
  }
  // This comes before the tests of the sides, which read shape(0) and shape(1) and so need two
  // axes.
  if (mask.ndim() != 2) {
    throw py::value_error("measure wants a 2-D mask, not " + std::to_string(mask.ndim()) + "-D (shape " +
                          ShapeText(mask) + ")");
  }
  // No conversion is made for other types: a nested list of 0 and 1 becomes an integer array and
  // is refused here.
  if (mask.dtype().kind() != 'b') {
    throw py::type_error("measure wants a mask of dtype bool, not " + py::str(mask.dtype()).cast<std::string>() +
                         " (mask != 0 makes one)");
  }
  if (mask.shape(0) < 1 || mask.shape(1) < 1) {
    throw py::value_error("measure wants a mask of at least one cell, not one of shape " + ShapeText(mask));
  }
  // The callers narrow both sides to 32 bits, which is exact only because of this limit.
  constexpr auto Longest = std::numeric_limits<std::int32_t>::max();
  if (mask.shape(0) > Longest || mask.shape(1) > Longest) {
    throw py::value_error("measure takes a mask of up to " + std::to_string(Longest) +
                          " cells a side, not one of shape " + ShapeText(mask));
  }
  return mask;
}

// A whole number of origin's, as an index takes it (NumPy's integers too),
// but not a bool.
std::int64_t OriginNumber(const py::handle& value, const py::object& origin) {
  const py::object numpyBool = py::module_::import("numpy").attr("bool_");
  // Python's bool is an int and would pass as 0 or 1, so bools get an empty object and share the
  // refusal below.
  const py::object index =
      py::isinstance<py::bool_>(value) || py::isinstance(value, numpyBool)
          ? py::object()
          : py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) {
    // PyNumber_Index leaves its own error pending when it fails; it has to go before another
    // exception is thrown.
    PyErr_Clear();
    throw py::type_error("origin wants (row, column), two whole numbers, not " + py::repr(origin).cast<std::string>());
  }
  int overflow = 0;
  const long long number = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
  // A number too large for 64 bits is clamped, not refused: 2**70 becomes the largest value, which
  // the caller's range check then reports as outside the mask.
  return overflow > 0 ? std::numeric_limits<std::int64_t>::max()
                      : overflow < 0 ? std::numeric_limits<std::int64_t>::min() : number;
}

// origin: None for the centre cell, or (row, column) of a cell of the mask.
TCellPlace OriginArgument(const py::object& origin, std::int32_t rows, std::int32_t columns) {
  if (origin.is_none()) {
    const auto [column, row] = TSimulation::CentreCell(columns, rows);
    return {column, row};
  }
  const std::string given = py::repr(origin).cast<std::string>();
  if (!py::isinstance<py::sequence>(origin) || py::isinstance<py::str>(origin) || py::isinstance<py::bytes>(origin)) {
    throw py::type_error("origin wants (row, column), two whole numbers, or None, not " + TypeName(origin));
  }
  const auto pair = py::reinterpret_borrow<py::sequence>(origin);
  if (pair.size() != 2) {
    throw py::value_error("origin wants (row, column), two whole numbers; " + given + " has " +
                          std::to_string(pair.size()));
  }
  const std::int64_t row = OriginNumber(pair[0], origin);
  const std::int64_t column = OriginNumber(pair[1], origin);
  // The comparison is made in 64 bits, before narrowing; 4294967296 cut to 32 bits would be 0 and
  // pass for a valid cell.
  if (row < 0 || row >= rows || column < 0 || column >= columns) {
    throw py::value_error("origin wants (row, column) of a cell of the mask, from (0, 0) to (" +
                          std::to_string(rows - 1) + ", " + std::to_string(columns - 1) + "), not " + given);
  }
  // Python gives the row first, TCellPlace takes the column first: (2, 3) becomes {3, 2}.
  return {static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)};
}

// A mask's cells where NumPy holds them: its strides are the steps.
TSolidMask SolidMaskOf(const py::array& mask) {
  // Axis 1 runs along the columns, so its size and stride come first. NumPy counts strides in
  // bytes, which for one-byte bools are cells: a plain 3 by 4 mask has steps 1 and 4. The pointer
  // is into the array's own memory, so the array must outlive the use of the result.
  return {static_cast<std::int32_t>(mask.shape(1)), static_cast<std::int32_t>(mask.shape(0)),
          static_cast<const std::uint8_t*>(mask.data()), mask.strides(1), mask.strides(0)};
}

}  // namespace

std::optional<double> TipVelocitySince(const TTipReach& now, std::int32_t rows, std::int32_t columns,
                                       TCellPlace origin, const py::object& earlier, const py::object& steps) {
  if (earlier.is_none() && steps.is_none()) return std::nullopt;
  if (earlier.is_none() || steps.is_none()) {
    throw py::type_error("the tip velocity wants both earlier (the mask steps before) and steps");
  }
  // The bounds are compared as Python integers, so a number of any size is refused here before the
  // cast to 32 bits. NumPy's integers are not Python ints and are refused as well, unlike in
  // origin.
  if (!py::isinstance<py::int_>(steps) || py::isinstance<py::bool_>(steps) || steps.cast<py::int_>() < py::int_(1) ||
      steps.cast<py::int_>() > py::int_(std::numeric_limits<std::int32_t>::max())) {
    throw py::value_error("steps wants the whole number of steps from earlier to now, from 1 to " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()) + ", not " +
                          py::repr(steps).cast<std::string>());
  }
  const py::array before = MaskArgument(earlier);
  // Equal shapes also make sure that origin, checked against the current mask only, is a cell of
  // the earlier one.
  if (before.shape(0) != rows || before.shape(1) != columns) {
    throw py::value_error("earlier wants a mask of the same shape, (" + std::to_string(rows) + ", " +
                          std::to_string(columns) + "), not " + ShapeText(before));
  }
  // A mean reach of 20 cells then and 25 now, 10 steps apart, gives 0.5 cells per step.
  return TipVelocity(TipReachOf(SolidMaskOf(before), origin), now, steps.cast<std::int32_t>());
}

TCrystalMeasures MeasureMask(const py::object& given, const py::object& origin, const py::object& earlier,
                             const py::object& steps) {
  const py::array mask = MaskArgument(given);
  const auto rows = static_cast<std::int32_t>(mask.shape(0));
  const auto columns = static_cast<std::int32_t>(mask.shape(1));
  const TCellPlace place = OriginArgument(origin, rows, columns);
  // NumPy's bool is a byte.
  const TSolidMask solid = SolidMaskOf(mask);
  const std::string refusal =
      MemoryRefusal("measuring a mask of shape " + ShapeText(mask),
                    MeasureBytesNeeded(solid), MemoryRoom(AvailableMemory(), AddressSpaceLeft()));
  if (!refusal.empty()) {
    // error_already_set picks up the pending Python error, so the MemoryError has to be set before
    // it is constructed.
    PyErr_SetString(PyExc_MemoryError, refusal.c_str());
    throw py::error_already_set();
  }
  TCrystalMeasures measures = MeasureCrystal(solid, place);
  // Since this follows the measuring, a fault in earlier or steps is raised only after the whole
  // mask has been measured.
  measures.TipVelocity =
      TipVelocitySince({measures.TipReach, measures.TouchesEdge}, rows, columns, place, earlier, steps);
  return measures;
}

}  // namespace quarnel::python
