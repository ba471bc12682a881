// Heat diffusion: one explicit sub-step of a nine-point stencil on the
// wrapped lattice. The first pass computes every cell's change from the
// potentials as they stand, the second applies them.
#include <bit>
#include <cmath>

#include "model/errors.h"
#include "model/simulation.h"

namespace quarnel {

namespace {

// 1/6 and 1/12 rounded to 80 bits; the diagonal weight is exactly half the
// orthogonal one.
constexpr long double OrthogonalWeight = 1.0L / 6.0L;
constexpr long double DiagonalWeight = 1.0L / 12.0L;
static_assert(DiagonalWeight * 2 == OrthogonalWeight);

}  // namespace

long double TSimulation::AccumulateAt(std::size_t index) {
  const std::vector<TCell>& cells = FLattice.CellList();
  const TNeighbours& neighbours = FLattice.Neighbours(index);
  const long double own = cells[index].Potential;
  long double delta = 0;
  for (int k = 0; k < 8; ++k) {
    const auto n = static_cast<std::size_t>(neighbours[k]);
    // On a lattice one cell wide or high a neighbour can be the cell itself.
    if (n == index) continue;
    const long double weight = k < OrthogonalNeighbours ? OrthogonalWeight : DiagonalWeight;
    delta = (cells[n].Potential - own) * weight + delta;
  }
  long double& entry = FLattice.DiffusionDeltaList()[index];
  if (std::isfinite(delta)) {
    entry = delta;
    return delta;
  }
  // Overflowed somewhere: go again, keeping the sum up to the term that
  // overflowed, as an exception at that term would.
  entry = 0;
  for (int k = 0; k < 8; ++k) {
    const auto n = static_cast<std::size_t>(neighbours[k]);
    if (n == index) continue;
    const long double weight = k < OrthogonalNeighbours ? OrthogonalWeight : DiagonalWeight;
    const long double next = (cells[n].Potential - own) * weight + entry;
    if (!std::isfinite(next)) throw EOverflow();
    entry = next;
  }
  return entry;
}

void TSimulation::AccumulateDiffusion(std::int32_t column, std::int32_t row) {
  AccumulateAt(FLattice.Index(column, row));
}

void TSimulation::DiffuseOnce() {
  const std::size_t count = FLattice.Count();
  for (std::size_t i = 0; i < count; ++i) AccumulateAt(i);

  // The same factor for every cell; DiffusionSteps is at least 1 here.
  const long double DiffusionFactor = static_cast<long double>(DiffusionConst) / DiffusionSteps;
  std::vector<TCell>& cells = FLattice.CellList();
  const std::vector<long double>& deltas = FLattice.DiffusionDeltaList();
  for (std::size_t i = 0; i < count; ++i) {
    const long double potential = DiffusionFactor * deltas[i] + cells[i].Potential;
    if (!std::isfinite(potential)) throw EOverflow();
    cells[i].Potential = potential;
  }
}

}  // namespace quarnel
