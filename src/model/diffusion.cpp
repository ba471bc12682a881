// Heat diffusion: explicit sub-steps of a nine-point stencil on the wrapped
// lattice. In each, the first pass computes every cell's change from the
// potentials as they stand, the second applies them.
//
// Overflow never turns back into a finite value, and x - x is 0 for every
// finite x and NaN otherwise. So both passes test for overflow once, at
// their end, with a running sum of x - x instead of a branch per cell, and
// only then put right what a pass stopped at the first overflow would have
// left.
#include <cmath>
#include <cstring>

#include "model/diffusion.h"

#include "model/errors.h"
#include "model/thread_pool.h"

namespace quarnel {

namespace {

// 1/6 and 1/12 rounded to 80 bits; the diagonal weight is exactly half the
// orthogonal one.
const TExtended OrthogonalWeight = TExtended(1) / TExtended(6);
const TExtended DiagonalWeight = TExtended(1) / TExtended(12);

inline TExtended Weight(int k) { return k < OrthogonalNeighbours ? OrthogonalWeight : DiagonalWeight; }

// The weighted sum of differences for one cell, term by term in neighbour
// order. Only a lattice one cell wide or high has cells that are their own
// neighbours, so only there is the test for it paid.
template <bool MayMeetItself>
TExtended WeightedDifferences(std::size_t index, const TNeighbours& neighbours, const TExtended* potentials) {
  const TExtended own = potentials[index];
  TExtended delta = 0;
  if constexpr (MayMeetItself) {
    for (int k = 0; k < 8; ++k) {
      const auto n = static_cast<std::size_t>(neighbours[k]);
      if (n != index) delta = (potentials[n] - own) * Weight(k) + delta;
    }
  } else {
    const auto term = [&](int k) {
      delta = (potentials[static_cast<std::size_t>(neighbours[k])] - own) * Weight(k) + delta;
    };
    term(0), term(1), term(2), term(3), term(4), term(5), term(6), term(7);
  }
  return delta;
}

// The sum of a cell whose sum did not come out finite, again, keeping the
// terms up to the one that overflowed, as an exception at that term would.
[[noreturn]] void ReplayOverflow(std::size_t index, const TNeighbours& neighbours, const TExtended* potentials,
                                 TExtended& entry) {
  const TExtended own = potentials[index];
  entry = 0;
  for (int k = 0; k < 8; ++k) {
    const auto n = static_cast<std::size_t>(neighbours[k]);
    if (n == index) continue;
    const TExtended next = (potentials[n] - own) * Weight(k) + entry;
    if (!IsFinite(next)) break;
    entry = next;
  }
  throw EOverflow();
}

// The sums of the cells in [begin, end); false when one of them overflowed.
template <bool MayMeetItself>
bool AccumulateRange(const TExtended* potentials, const TLattice& lattice, TExtended* sums, std::size_t begin,
                     std::size_t end) {
  TExtended overflowed = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const TExtended delta = WeightedDifferences<MayMeetItself>(i, lattice.Neighbours(i), potentials);
    overflowed = (delta - delta) + overflowed;
    sums[i] = delta;
  }
  return overflowed == 0;
}

// The deltas as the first pass stopped at its first overflow leaves them:
// the cells before it with their new sums, the cell itself with its partial
// sum, the cells after it untouched.
[[noreturn]] void StopAtOverflow(const TExtended* potentials, const TLattice& lattice,
                                 const std::vector<TExtended>& sums, std::vector<TExtended>& deltas) {
  std::size_t i = 0;
  while (IsFinite(sums[i])) {
    deltas[i] = sums[i];
    ++i;
  }
  ReplayOverflow(i, lattice.Neighbours(i), potentials, deltas[i]);
}

// The new potentials of the cells in [begin, end), into next and, when
// ToCells, into the cells too; false when one of them overflowed.
template <bool ToCells>
bool ApplyRange(TExtended factor, const TExtended* deltas, const TExtended* potentials, TExtended* next,
                TCell* cells, std::size_t begin, std::size_t end) {
  TExtended overflowed = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const TExtended potential = factor * deltas[i] + potentials[i];
    overflowed = (potential - potential) + overflowed;
    next[i] = potential;
    if constexpr (ToCells) cells[i].Potential = potential;
  }
  return overflowed == 0;
}

}  // namespace

void TDiffusion::Diffuse(TLattice& lattice, double DiffusionConst, std::int32_t DiffusionSteps, std::int32_t subSteps,
                         TThreadPool& pool) {
  std::vector<TCell>& cells = lattice.CellList();
  const std::size_t count = cells.size();
  const int parts = pool.PartsFor(count);
  FPotentials.resize(count);
  FNext.resize(count);
  FDeltaSums.resize(count);
  FFinite.resize(static_cast<std::size_t>(parts));

  // The stencil reads every potential nine times: gather them densely
  // first, copied as bytes, which is cheaper than through the FPU. They
  // stay there until the last sub-step.
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    for (std::size_t i = range.Begin; i < range.End; ++i) {
      std::memcpy(&FPotentials[i], &cells[i].Potential, sizeof(TExtended));
    }
  });
  for (std::int32_t n = 1; n <= subSteps; ++n) {
    try {
      SubStep(lattice, DiffusionConst, DiffusionSteps, n == subSteps, pool, parts);
    } catch (const EOverflow&) {
      // The cells get the potentials the sub-step that failed left.
      for (std::size_t i = 0; i < count; ++i) std::memcpy(&cells[i].Potential, &FPotentials[i], sizeof(TExtended));
      throw;
    }
    FPotentials.swap(FNext);
  }
}

void TDiffusion::SubStep(TLattice& lattice, double DiffusionConst, std::int32_t DiffusionSteps, bool last,
                         TThreadPool& pool, int parts) {
  std::vector<TCell>& cells = lattice.CellList();
  std::vector<TExtended>& deltas = lattice.DiffusionDeltaList();
  const std::size_t count = cells.size();

  // The sums go to a second buffer that takes the deltas' place once the
  // pass has gone through. Each sum reads only the potentials from before
  // the sub-step, so the parts are independent.
  std::vector<TPartFlag>& finite = FFinite;
  const bool thin = lattice.ColCount() == 1 || lattice.RowCount() == 1;
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    finite[static_cast<std::size_t>(part)].Value =
        thin ? AccumulateRange<true>(FPotentials.data(), lattice, FDeltaSums.data(), range.Begin, range.End)
             : AccumulateRange<false>(FPotentials.data(), lattice, FDeltaSums.data(), range.Begin, range.End);
  });
  for (const TPartFlag& flag : finite) {
    if (!flag.Value) StopAtOverflow(FPotentials.data(), lattice, FDeltaSums, deltas);
  }
  deltas.swap(FDeltaSums);

  // The same factor for every cell; DiffusionSteps is at least 1 here. The
  // new potentials go to the second buffer, and in the last sub-step to the
  // cells as well.
  const TExtended DiffusionFactor = TExtended(DiffusionConst) / TExtended(DiffusionSteps);
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    finite[static_cast<std::size_t>(part)].Value =
        last ? ApplyRange<true>(DiffusionFactor, deltas.data(), FPotentials.data(), FNext.data(), cells.data(),
                                range.Begin, range.End)
             : ApplyRange<false>(DiffusionFactor, deltas.data(), FPotentials.data(), FNext.data(), cells.data(),
                                 range.Begin, range.End);
  });
  for (const TPartFlag& flag : finite) {
    if (flag.Value) continue;
    // Stopped at the first overflow, the cells from it on keep their
    // potentials.
    std::size_t i = 0;
    while (IsFinite(FNext[i])) ++i;
    for (; i < count; ++i) FNext[i] = FPotentials[i];
    FPotentials.swap(FNext);
    throw EOverflow();
  }
}

}  // namespace quarnel
