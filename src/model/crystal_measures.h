#pragma once
// The morphology of a crystal: the numbers papers on fractal and dendritic
// growth report, from the solid cells alone and the cell the crystal grew
// from. A pure function of a mask, so a lattice of any front end and any
// boolean array in Python give the same numbers. Only the basic operations
// and the square root are used, each in a fixed order (the logarithms are
// our own), so the numbers are the same on every platform.
//
// The mask is taken as the lattice is, wrapped at its edges: a cell's
// neighbours across an edge are those on the other side. Distances and the
// centre of mass are taken without wrapping, so once the crystal touches an
// edge (TouchesEdge) its measures mix it with its wrapped images.
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/lattice.h"
#include "model/simulation.h"

namespace quarnel {

// The solid cells, row by row.
struct TSolidMask {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::vector<std::uint8_t> Solid;
  bool At(std::int32_t column, std::int32_t row) const {
    return Solid[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) + static_cast<std::size_t>(column)] !=
           0;
  }
};

TSolidMask SolidMaskOf(const TLattice& lattice);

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
};

TCrystalMeasures MeasureCrystal(const TSolidMask& mask, TCellPlace origin);
// A run's crystal, from the lattice's centre cell (where it grows from
// without random seeds; with them, the four crystals are measured as one
// from there).
TCrystalMeasures MeasureCrystal(const TSimulation& simulation);

// A run's crystal's extent alone, as MeasureCrystal has it: for following
// its growth at every step.
std::optional<double> CrystalExtent(const TSimulation& simulation);

// The measures' names, in the order of the columns and keys they become.
inline constexpr const char* MeasureNames[] = {
    "solid_cells",         "perimeter",         "perimeter_edges",     "gyration_radius",
    "anisotropy",          "extent",            "mass_dimension",      "mass_dimension_r2",
    "mass_dimension_from", "mass_dimension_to", "box_dimension",       "box_dimension_r2",
    "tiled_box_dimension", "tiled_box_dimension_r2", "tips",           "touches_edge"};

// The measures in that order: counts, reals (empty when undefined) and
// touches_edge.
using TMeasureValue = std::variant<std::int64_t, std::optional<double>, bool>;
std::array<TMeasureValue, std::size(MeasureNames)> MeasureValues(const TCrystalMeasures& measures);

}  // namespace quarnel
