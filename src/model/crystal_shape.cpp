/*
 * Derives two shape figures from the lattice cells whose state is 1, without changing the lattice.
 * Perimeter walks the flat cell list and its neighbour table, while BoxCountingDimension lays ever
 * larger boxes over the grid, counts the occupied ones and fits a line to the logarithms.
 */
#include "model/crystal_shape.h"

#include <cmath>
#include <limits>
#include <vector>

namespace quarnel {

std::int64_t Perimeter(const TLattice& lattice) {
  const std::vector<TCell>& cells = lattice.CellList();
  std::int64_t perimeter = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].State() != 1) continue;
    const TNeighbours& neighbours = lattice.Neighbours(i);
    bool touchesMelt = false;
    for (int k = 0; k < OrthogonalNeighbours; ++k) {
      // Only the first OrthogonalNeighbours entries are read, so the order of the neighbour table
      // matters. The flag makes a cell with several open sides count once.
      touchesMelt = touchesMelt || cells[static_cast<std::size_t>(neighbours[k])].State() != 1;
    }
    perimeter += touchesMelt;
  }
  return perimeter;
}

double BoxCountingDimension(const TLattice& lattice) {
  const std::int32_t columns = lattice.ColCount();
  const std::int32_t rows = lattice.RowCount();
  std::vector<double> logInverseSide;
  std::vector<double> logBoxes;
  for (std::int32_t side = 1; side <= columns && side <= rows; side *= 2) {
    // Rounded up so that a cut-off box still has a place: 10 columns at side 4 need 3 boxes.
    const std::int32_t boxColumns = (columns + side - 1) / side;
    const std::int32_t boxRows = (rows + side - 1) / side;
    std::vector<bool> occupied(static_cast<std::size_t>(boxColumns) * static_cast<std::size_t>(boxRows));
    std::int64_t boxes = 0;
    for (std::int32_t row = 0; row < rows; ++row) {
      for (std::int32_t column = 0; column < columns; ++column) {
        if (lattice.Cells(column, row).State() != 1) continue;
        const std::size_t box = static_cast<std::size_t>(row / side) * static_cast<std::size_t>(boxColumns) +
                                static_cast<std::size_t>(column / side);
        if (!occupied[box]) {
          occupied[box] = true;
          ++boxes;
        }
      }
    }
    // Without a solid cell the first side already ends here, before a logarithm of zero could
    // enter the fit.
    if (boxes == 0) return std::numeric_limits<double>::quiet_NaN();
    logInverseSide.push_back(-std::log(static_cast<double>(side)));
    logBoxes.push_back(std::log(static_cast<double>(boxes)));
  }
  const std::size_t n = logBoxes.size();
  // Two or more sides have different logarithms, so the variance divided by below is not zero.
  if (n < 2) return std::numeric_limits<double>::quiet_NaN();
  double meanX = 0;
  double meanY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    meanX += logInverseSide[i] / static_cast<double>(n);
    meanY += logBoxes[i] / static_cast<double>(n);
  }
  double covariance = 0;
  double variance = 0;
  for (std::size_t i = 0; i < n; ++i) {
    covariance += (logInverseSide[i] - meanX) * (logBoxes[i] - meanY);
    variance += (logInverseSide[i] - meanX) * (logInverseSide[i] - meanX);
  }
  // A full 4 by 4 lattice has 16, 4 and 1 boxes for sides 1, 2 and 4, which gives a slope of 2.
  return covariance / variance;
}

}  // namespace quarnel
