// Heat diffusion: one explicit sub-step of a nine-point stencil on the
// wrapped lattice. The first pass computes every cell's change from the
// potentials as they stand, the second applies them.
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

constexpr long double Weight(int k) { return k < OrthogonalNeighbours ? OrthogonalWeight : DiagonalWeight; }

// The weighted sum of differences for one cell, term by term in neighbour
// order, stored in entry. Only a lattice one cell wide or high has cells
// that are their own neighbours, so only there is the test for it paid.
template <bool MayMeetItself, class TPotentialOf>
void Accumulate(std::size_t index, const TNeighbours& neighbours, const TPotentialOf& potentialOf,
                long double& entry) {
  const long double own = potentialOf(index);
  long double delta = 0;
  if constexpr (MayMeetItself) {
    for (int k = 0; k < 8; ++k) {
      const auto n = static_cast<std::size_t>(neighbours[k]);
      if (n != index) delta = (potentialOf(n) - own) * Weight(k) + delta;
    }
  } else {
    const auto term = [&](int k) {
      delta = (potentialOf(static_cast<std::size_t>(neighbours[k])) - own) * Weight(k) + delta;
    };
    term(0), term(1), term(2), term(3), term(4), term(5), term(6), term(7);
  }
  if (std::isfinite(delta)) {
    entry = delta;
    return;
  }
  // Overflowed somewhere: go again, keeping the sum up to the term that
  // overflowed, as an exception at that term would.
  entry = 0;
  for (int k = 0; k < 8; ++k) {
    const auto n = static_cast<std::size_t>(neighbours[k]);
    if (n == index) continue;
    const long double next = (potentialOf(n) - own) * Weight(k) + entry;
    if (!std::isfinite(next)) throw EOverflow();
    entry = next;
  }
}

template <bool MayMeetItself>
void AccumulateAll(const long double* potentials, const TLattice& lattice, long double* deltas) {
  const auto potentialOf = [potentials](std::size_t i) { return potentials[i]; };
  for (std::size_t i = 0; i < lattice.Count(); ++i) {
    Accumulate<MayMeetItself>(i, lattice.Neighbours(i), potentialOf, deltas[i]);
  }
}

}  // namespace

void TSimulation::AccumulateDiffusion(std::int32_t column, std::int32_t row) {
  const std::vector<TCell>& cells = FLattice.CellList();
  const std::size_t index = FLattice.Index(column, row);
  Accumulate<true>(index, FLattice.Neighbours(index), [&cells](std::size_t i) { return cells[i].Potential; },
                   FLattice.DiffusionDeltaList()[index]);
}

void TSimulation::DiffuseOnce() {
  std::vector<TCell>& cells = FLattice.CellList();
  std::vector<long double>& deltas = FLattice.DiffusionDeltaList();
  const std::size_t count = cells.size();

  // The stencil reads every potential nine times: gather them densely first.
  FPotentials.resize(count);
  for (std::size_t i = 0; i < count; ++i) FPotentials[i] = cells[i].Potential;
  if (ColCount() == 1 || RowCount() == 1) {
    AccumulateAll<true>(FPotentials.data(), FLattice, deltas.data());
  } else {
    AccumulateAll<false>(FPotentials.data(), FLattice, deltas.data());
  }

  // The same factor for every cell; DiffusionSteps is at least 1 here.
  const long double DiffusionFactor = static_cast<long double>(DiffusionConst) / DiffusionSteps;
  for (std::size_t i = 0; i < count; ++i) {
    const long double potential = DiffusionFactor * deltas[i] + cells[i].Potential;
    if (!std::isfinite(potential)) throw EOverflow();
    cells[i].Potential = potential;
  }
}

}  // namespace quarnel
