/*
 * Describes one cell in words, after checking that the lattice exists and holds it.
 */
#include "model/cell_text.h"

#include "model/number_text.h"

namespace quarnel {

std::string CellText(const TSimulation& simulation, std::int32_t column, std::int32_t row) {
  if (!simulation.LatticeExists() || column < 0 || row < 0 || column >= simulation.ColCount() ||
      row >= simulation.RowCount()) {
    return {};
  }
  const TCell& cell = simulation.Cells(column, row);
  std::string text = "cell " + std::to_string(column) + ", " + std::to_string(row) + ": " +
                     (cell.State() == 1 ? "solid" : "liquid") + ", potential " + DecimalReal(cell.Potential, 5);
  // Left out for liquid cells, whose age can be just the step count when they never solidified.
  if (cell.State() == 1) text += ", age " + std::to_string(cell.Age);
  return text;
}

}  // namespace quarnel
