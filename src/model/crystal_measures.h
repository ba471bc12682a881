#pragma once
// The morphology of a crystal: the numbers papers on fractal and dendritic
// growth report, from the solid cells alone and the cell the crystal grew
// from. A pure function of a mask, so a lattice of any front end and any
// boolean array in Python give the same numbers. Only the basic operations
// and the square root are used, each in a fixed order (the logarithms are
// our own), so the numbers are the same on every platform.
//
// The mask is taken as the lattice is, wrapped at its edges: a cell's
// neighbours across an edge are those on the other side. Distances, the
// centre of mass, the angles and the tips' reach are taken without
// wrapping, so once the crystal touches an edge (TouchesEdge) its measures
// mix it with its wrapped images: a reach then stops at the distance to
// that edge.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/lattice.h"
#include "model/simulation.h"

namespace quarnel {

// The solid cells (a non-zero byte each) where they lie: the cell of column
// 0, row 0, and the steps in bytes to the next column and the next row. A
// NumPy array of bool is measured where it is, whatever its strides; a step
// of 0 (a broadcast view) repeats one row or column without a byte for each
// cell.
struct TSolidMask {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  const std::uint8_t* First = nullptr;
  std::ptrdiff_t ColumnStep = 1;
  std::ptrdiff_t RowStep = 0;
  bool At(std::int32_t column, std::int32_t row) const {
    return First[static_cast<std::ptrdiff_t>(row) * RowStep + static_cast<std::ptrdiff_t>(column) * ColumnStep] != 0;
  }
};

// Cells held row by row, and the mask over them.
struct TSolidCells {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::vector<std::uint8_t> Solid;
  TSolidMask Mask() const { return {Columns, Rows, Solid.data(), 1, Columns}; }
};

TSolidCells SolidCellsOf(const TLattice& lattice);

// Whether any cell is solid; a row or column that a zero step repeats is
// looked at once.
bool HasSolidCell(const TSolidMask& mask);

// About the memory MeasureCrystal takes beside the mask: the boxes of its
// box counts, a bit each, a fraction of the mask's cells, one box count at
// a time; none for a mask without a solid cell.
std::uint64_t MeasureBytesNeeded(const TSolidMask& mask);

struct TCellPlace {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
};

// A value that is not defined for the mask (no solid cell, too few points
// for a fit) is empty.
struct TCrystalMeasures {
  std::int64_t SolidCells = 0;
  std::int64_t Perimeter = 0;       // solid cells with a liquid orthogonal neighbour
  std::int64_t PerimeterEdges = 0;  // solid-liquid edges between orthogonal neighbours
  std::optional<double> GyrationRadius;
  std::optional<double> Anisotropy;
  std::optional<double> Extent;
  std::optional<double> MassDimension;
  std::optional<double> MassDimensionR2;
  std::optional<double> MassDimensionFrom;
  std::optional<double> MassDimensionTo;
  std::optional<double> BoxDimension;  // boxes from the lattice's corner, as the summaries have had it
  std::optional<double> BoxDimensionR2;
  std::optional<double> TiledBoxDimension;  // boxes tiling the crystal's bounding square
  std::optional<double> TiledBoxDimensionR2;
  std::int64_t Tips = 0;  // solid cells with exactly one solid neighbour of the eight
  bool TouchesEdge = false;
  // How far the crystal reaches from the origin, in cells, along +x (east,
  // to higher columns), -x, -y (north, to row 0, the top of the picture)
  // and +y: the farthest solid cell's offset that way, wherever it lies
  // across; negative where the crystal lies wholly on the other side of
  // the origin. TipReach is the mean of the four: the arms are alike by
  // the lattice's symmetry, and their mean follows the tip with less noise
  // than any one of them or their largest.
  std::optional<double> TipReach;
  std::optional<double> TipReachEast;
  std::optional<double> TipReachWest;
  std::optional<double> TipReachNorth;
  std::optional<double> TipReachSouth;
  // Cells per step: a lattice alone has no history, so MeasureCrystal
  // leaves it empty for TTipHistory (or two masks) to give.
  std::optional<double> TipVelocity;
  // The mean of cos 4 theta over the solid cells but the origin, theta
  // their angle about it: 1 for a cross along the axes, -1 for one along
  // the diagonals, about 0 for a disc, 3 - pi for a square. Signed, so that
  // it tells where the arms point.
  std::optional<double> FourfoldAnisotropy;
};

TCrystalMeasures MeasureCrystal(const TSolidMask& mask, TCellPlace origin);
// A run's crystal, from the lattice's centre cell (where it grows from
// without random seeds; with them, the four crystals are measured as one
// from there).
TCrystalMeasures MeasureCrystal(const TSimulation& simulation);

// A run's crystal's extent alone, as MeasureCrystal has it: for following
// its growth at every step.
std::optional<double> CrystalExtent(const TSimulation& simulation);

// The tips' mean reach alone, as MeasureCrystal has it, and whether the
// crystal touches an edge: for following the tips at every step, in one
// pass that counts the solid cells on the way.
struct TTipReach {
  std::optional<double> Reach;
  bool TouchesEdge = false;
  std::int64_t SolidCells = 0;
};
TTipReach TipReachOf(const TSolidMask& mask, TCellPlace origin);
TTipReach TipReachOf(const TSimulation& simulation);

// The measures' names, in the order of the columns and keys they become.
inline constexpr const char* MeasureNames[] = {
    "solid_cells",         "perimeter",         "perimeter_edges",     "gyration_radius",
    "anisotropy",          "extent",            "mass_dimension",      "mass_dimension_r2",
    "mass_dimension_from", "mass_dimension_to", "box_dimension",       "box_dimension_r2",
    "tiled_box_dimension", "tiled_box_dimension_r2", "tips",           "touches_edge",
    "tip_reach",           "tip_velocity",      "fourfold_anisotropy", "tip_reach_east",
    "tip_reach_west",      "tip_reach_north",   "tip_reach_south"};

// The measures in that order: counts, reals (empty when undefined) and
// touches_edge.
using TMeasureValue = std::variant<std::int64_t, std::optional<double>, bool>;
std::array<TMeasureValue, std::size(MeasureNames)> MeasureValues(const TCrystalMeasures& measures);

}  // namespace quarnel
