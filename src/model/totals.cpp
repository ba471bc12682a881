#include "model/totals.h"

namespace quarnel {

// Two passes, not one: with the count in the same loop g++ keeps the 80-bit
// sum in memory, and reloading it costs four times the pass.
TExtended PotentialSum(const TLattice& lattice) {
  TExtended sum = 0;
  for (const TCell& cell : lattice.CellList()) sum = sum + cell.Potential;
  return sum;
}

std::int64_t SolidCells(const TLattice& lattice) {
  std::int64_t count = 0;
  for (const TCell& cell : lattice.CellList()) count += cell.State() == 1;
  return count;
}

}  // namespace quarnel
