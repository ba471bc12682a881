/*
 * Lays the lattice out flat and works out each place's neighbours in advance, so that a pass reads
 * indices instead of wrapping at the edges. Allocate sets the counts that Index and CreateCells
 * use, so it runs first.
 */
#include "model/lattice.h"

#include <stdexcept>

namespace quarnel {

void TLattice::Allocate(std::int32_t colCount, std::int32_t rowCount) {
  if (colCount < 1 || rowCount < 1) throw std::invalid_argument("the lattice needs at least one column and one row");
  FColCount = colCount;
  FRowCount = rowCount;
  const std::size_t count = static_cast<std::size_t>(colCount) * static_cast<std::size_t>(rowCount);
  // Cells of an earlier size must not outlive it; CellsCreated stays false until CreateCells runs.
  FCells.clear();
  FDiffusionDelta.assign(count, TExtended(0));
  FGrowthMarks.assign(count, 0);
  FNeighbours.resize(count);
  for (std::int32_t row = 0; row < rowCount; ++row) {
    for (std::int32_t column = 0; column < colCount; ++column) {
      TNeighbours& neighbours = FNeighbours[Index(column, row)];
      for (std::size_t k = 0; k < NeighbourOffsets.size(); ++k) {
        // Opposite edges meet: with 101 columns, column 0 finds its neighbour at -1 in column 100.
        // One column alone is its own neighbour on both sides.
        neighbours[k] = static_cast<std::int32_t>(
            Index(WrapColumn(column + NeighbourOffsets[k].Column), WrapRow(row + NeighbourOffsets[k].Row)));
      }
    }
  }
}

void TLattice::CreateCells() {
  FCells.clear();
  FCells.reserve(Count());
  for (std::int32_t row = 0; row < FRowCount; ++row) {
    for (std::int32_t column = 0; column < FColCount; ++column) {
      FCells.emplace_back(column * CellPitch + CellHalfEdge, row * CellPitch + CellHalfEdge, CellHalfEdge, 0);
    }
  }
}

std::int32_t TLattice::WrapColumn(std::int32_t column) const {
  if (column < 0) return FColCount - 1;
  if (column > FColCount - 1) return 0;
  return column;
}

std::int32_t TLattice::WrapRow(std::int32_t row) const {
  if (row < 0) return FRowCount - 1;
  if (row > FRowCount - 1) return 0;
  return row;
}

}  // namespace quarnel
