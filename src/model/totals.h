#pragma once
// Totals over the lattice that the outputs report.
#include <cstdint>

#include "model/lattice.h"

namespace quarnel {

// The 80-bit sum of all potentials, in scan order.
TExtended PotentialSum(const TLattice& lattice);
std::int64_t SolidCells(const TLattice& lattice);

}  // namespace quarnel
