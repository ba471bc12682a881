/*
 * Carries crystal measures between Python and the model: a numpy mask is checked, copied and
 * measured, and the values come back as a dict. Numpy puts the row first and the model the column,
 * so sizes and places change order on the way in.
 */
#include "crystal_measures.h"

#include <string>
#include <variant>

namespace py = pybind11;

namespace quarnel::python {

py::dict MeasuresDict(const TCrystalMeasures& measures) {
  py::dict result;
  const auto values = MeasureValues(measures);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          // The alternative's exact type picks the Python type; without a branch of its own a bool
          // would reach py::int_.
          if constexpr (std::is_same_v<T, std::optional<double>>) {
            result[MeasureNames[i]] = value ? py::object(py::float_(*value)) : py::object(py::none());
          } else if constexpr (std::is_same_v<T, bool>) {
            result[MeasureNames[i]] = py::bool_(value);
          } else {
            result[MeasureNames[i]] = py::int_(value);
          }
        },
        values[i]);
  }
  return result;
}

TCrystalMeasures MeasureMask(const py::array& mask, const py::object& origin) {
  if (mask.ndim() != 2) throw py::value_error("measure wants a 2-D mask, not " + std::to_string(mask.ndim()) + "-D");
  // Refused here because the forcecast below would otherwise turn numbers into bools.
  if (mask.dtype().kind() != 'b') throw py::type_error("measure wants a mask of dtype bool");
  const auto rows = mask.shape(0);
  const auto columns = mask.shape(1);
  if (rows < 1 || columns < 1 || rows > std::numeric_limits<std::int32_t>::max() ||
      columns > std::numeric_limits<std::int32_t>::max()) {
    throw py::value_error("measure wants a mask of at least one cell");
  }
  TSolidMask solid{static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows), {}};
  // Gives contiguous rows, so a transposed or strided mask is still copied in scan order.
  const auto cells = py::array_t<bool, py::array::c_style | py::array::forcecast>::ensure(mask);
  solid.Solid.assign(cells.data(), cells.data() + cells.size());
  TCellPlace place;
  if (origin.is_none()) {
    const auto [column, row] = TSimulation::CentreCell(solid.Columns, solid.Rows);
    place = {column, row};
  } else {
    // Read as 64-bit so that the range is checked before narrowing: with 3 rows and 5 columns, (2,
    // 4) becomes column 4, row 2.
    const auto pair = origin.cast<std::pair<std::int64_t, std::int64_t>>();
    if (pair.first < 0 || pair.first >= rows || pair.second < 0 || pair.second >= columns) {
      throw py::value_error("origin wants (row, column) of a cell of the mask");
    }
    place = {static_cast<std::int32_t>(pair.second), static_cast<std::int32_t>(pair.first)};
  }
  return MeasureCrystal(solid, place);
}

}  // namespace quarnel::python
