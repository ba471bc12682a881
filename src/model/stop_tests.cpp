#include "model/stop_tests.h"

#include <algorithm>

#include "model/totals.h"

namespace quarnel {

// The four edges alone: a pass over them is much cheaper than the step.
bool CrystalTouchesEdge(const TLattice& lattice) {
  const std::int32_t columns = lattice.ColCount();
  const std::int32_t rows = lattice.RowCount();
  const auto solid = [&lattice](std::int32_t column, std::int32_t row) {
    return lattice.Cells(column, row).State() == 1;
  };
  for (std::int32_t column = 0; column < columns; ++column) {
    if (solid(column, 0) || solid(column, rows - 1)) return true;
  }
  for (std::int32_t row = 0; row < rows; ++row) {
    if (solid(0, row) || solid(columns - 1, row)) return true;
  }
  return false;
}

std::int64_t StepsWithoutGrowth(const TSimulation& simulation) {
  std::int32_t lastBirth = 0;
  for (const TCell& cell : simulation.Lattice().CellList()) lastBirth = std::max(lastBirth, cell.BirthStep);
  // A cell born at step count b solidified in step b + 1.
  return std::max<std::int64_t>(0, std::int64_t{simulation.StepCount} - (std::int64_t{lastBirth} + 1));
}

double SolidFraction(const TLattice& lattice) {
  return static_cast<double>(SolidCells(lattice)) / static_cast<double>(lattice.CellList().size());
}

}  // namespace quarnel
