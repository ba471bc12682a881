#pragma once
// Measures of the crystal's shape, for summaries of a run.
#include <cstdint>

#include "model/lattice.h"

namespace quarnel {

// Solid cells with at least one liquid orthogonal neighbour on the wrapped
// lattice.
std::int64_t Perimeter(const TLattice& lattice);

// The box-counting dimension of the solid cells: for the box sides
// s = 1, 2, 4, ... up to the lattice's shorter side, boxes aligned at
// column 0, row 0 (the last ones in a row or column may be cut off by the
// lattice's edge), N(s) the boxes holding a solid cell; the least-squares
// slope of log N(s) against log(1/s). NaN when it is not defined: no solid
// cell, or a lattice too small for two box sides.
double BoxCountingDimension(const TLattice& lattice);

}  // namespace quarnel
