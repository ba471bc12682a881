#pragma once
// The storage of the lattice: the cells and the two per-cell scratch arrays,
// with the eight neighbours of every cell worked out once.
//
// The API indexes by column, then row. Storage is flat in scan order (rows
// outer, columns inner), the order in which every pass visits the cells.
#include <array>
#include <cstdint>
#include <vector>

#include "model/cell.h"

namespace quarnel {

struct TNeighbourOffset {
  std::int32_t Column;
  std::int32_t Row;
};

// The fixed neighbour order: the four orthogonal neighbours, then the four
// diagonal ones.
constexpr std::array<TNeighbourOffset, 8> NeighbourOffsets{{
    {0, +1}, {0, -1}, {+1, 0}, {-1, 0}, {+1, +1}, {+1, -1}, {-1, -1}, {-1, +1}}};
constexpr int OrthogonalNeighbours = 4;

using TNeighbours = std::array<std::int32_t, 8>;  // flat indices, in neighbour order

// The lattice picture: cell centres lie CellPitch pixels apart, and a cell
// is drawn as a square of twice CellHalfEdge pixels around its centre.
constexpr std::int32_t CellPitch = 4;
constexpr std::int32_t CellHalfEdge = 2;

class TLattice {
 public:
  // Allocates the scratch arrays (zeroed) and the neighbour table; the cells
  // themselves come later, from CreateCells. Both counts must be >= 1.
  void Allocate(std::int32_t colCount, std::int32_t rowCount);
  // What a cell takes here: the cell, its delta, its mark and its neighbours.
  static constexpr std::size_t BytesPerCell =
      sizeof(TCell) + sizeof(TExtended) + sizeof(std::int32_t) + sizeof(TNeighbours);
  bool Allocated() const { return !FNeighbours.empty(); }

  // Creates one cell per place, in scan order; the lattice exists from then on.
  void CreateCells();
  bool CellsCreated() const { return Allocated() && FCells.size() == FNeighbours.size(); }

  std::int32_t ColCount() const { return FColCount; }
  std::int32_t RowCount() const { return FRowCount; }
  std::size_t Count() const { return FNeighbours.size(); }

  std::size_t Index(std::int32_t column, std::int32_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(FColCount) + static_cast<std::size_t>(column);
  }

  TCell& Cells(std::int32_t column, std::int32_t row) { return FCells[Index(column, row)]; }
  const TCell& Cells(std::int32_t column, std::int32_t row) const { return FCells[Index(column, row)]; }
  std::int32_t& GrowthMarks(std::int32_t column, std::int32_t row) { return FGrowthMarks[Index(column, row)]; }
  TExtended& DiffusionDelta(std::int32_t column, std::int32_t row) { return FDiffusionDelta[Index(column, row)]; }

  // Flat access in scan order, for the passes.
  std::vector<TCell>& CellList() { return FCells; }
  const std::vector<TCell>& CellList() const { return FCells; }
  std::vector<std::int32_t>& GrowthMarkList() { return FGrowthMarks; }
  std::vector<TExtended>& DiffusionDeltaList() { return FDiffusionDelta; }
  const TNeighbours& Neighbours(std::size_t index) const { return FNeighbours[index]; }

  // Wraps a column or row that lies at most one place outside the lattice.
  std::int32_t WrapColumn(std::int32_t column) const;
  std::int32_t WrapRow(std::int32_t row) const;

 private:
  std::int32_t FColCount = 0;
  std::int32_t FRowCount = 0;
  std::vector<TCell> FCells;
  std::vector<TExtended> FDiffusionDelta;
  std::vector<std::int32_t> FGrowthMarks;
  std::vector<TNeighbours> FNeighbours;
};

}  // namespace quarnel
