// Heat diffusion: explicit sub-steps of a nine-point stencil on the wrapped
// lattice. In each, the first pass computes every cell's change from the
// potentials as they stand, the second applies them.
//
// Overflow never turns back into a finite value. So both passes test for
// overflow once, at their end (TAllFinite), instead of a branch per cell,
// and only then put right what a pass stopped at the first overflow would
// have left.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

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

// The 80-bit type in software, where the costs are not the x87's: an
// operation costs more than storing and loading a value, a finiteness test
// less than an operation.
constexpr bool InSoftware = !std::is_same_v<TExtended, long double>;

// Whether every value given to it was finite. On the x87 a finiteness test
// is a branch, but x - x is 0 for every finite x and NaN otherwise, so a
// running sum of it tells at the end; in software the test is the cheaper.
class TAllFinite {
 public:
  void Add(TExtended value) {
    if constexpr (InSoftware) {
      FFinite = IsFinite(value) && FFinite;
    } else {
      FSum = (value - value) + FSum;
    }
  }
  bool Value() const {
    if constexpr (InSoftware) {
      return FFinite;
    } else {
      return FSum == 0;
    }
  }

 private:
  bool FFinite = true;
  TExtended FSum = 0;
};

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

// The terms a cell computes for the pairs it shares with the neighbours
// ahead of it (k = 0, 2, 4, 5); the neighbour at the other end of each
// pair, behind (k = 1, 3, 6, 7 there), takes the term with its sign flipped.
using TTermsAhead = std::array<TExtended, 4>;

void TermsAheadOfRow(const TExtended* potentials, const TLattice& lattice, std::int32_t row, TTermsAhead* terms) {
  const std::size_t first = lattice.Index(0, row);
  for (std::int32_t column = 0; column < lattice.ColCount(); ++column) {
    const std::size_t index = first + static_cast<std::size_t>(column);
    const TNeighbours& neighbours = lattice.Neighbours(index);
    const TExtended own = potentials[index];
    // Inlined whole: a call per term would cost a good part of the term.
    const auto term = [&](int k) __attribute__((always_inline)) {
      return (potentials[static_cast<std::size_t>(neighbours[k])] - own) * Weight(k);
    };
    terms[column] = {term(0), term(2), term(4), term(5)};
  }
}

// AccumulateRange for a lattice at least two cells wide and high, where
// each of the eight neighbours is another cell and the one behind has the
// cell as its neighbour ahead. A rounding to nearest is symmetric, so
// (b - a) * w is -((a - b) * w) exactly, and each pair's term is computed
// once: in software the difference and the product cost as much as the
// sum (on the x87, storing the term and loading it again costs more than
// computing it twice). Only a zero term may come out with the other sign,
// which changes no sum (each starts at +0, and a sum of finite values is
// -0 only from two -0), nor whether a sum is finite. The terms of the rows
// before, at and after the cell's are kept in window, three rows of them.
bool AccumulateRangeSharing(const TExtended* potentials, const TLattice& lattice, TExtended* sums,
                            std::size_t begin, std::size_t end, TTermsAhead* window) {
  if (begin == end) return true;
  const std::int32_t columns = lattice.ColCount();
  const auto width = static_cast<std::size_t>(columns);
  TTermsAhead* above = window;
  TTermsAhead* here = above + width;
  TTermsAhead* below = here + width;
  auto row = static_cast<std::int32_t>(begin / width);
  auto column = static_cast<std::int32_t>(begin % width);
  TermsAheadOfRow(potentials, lattice, lattice.WrapRow(row - 1), above);
  TermsAheadOfRow(potentials, lattice, row, here);
  TermsAheadOfRow(potentials, lattice, lattice.WrapRow(row + 1), below);
  TAllFinite finite;
  for (std::size_t i = begin; i < end; ++i) {
    const auto left = static_cast<std::size_t>(column == 0 ? columns - 1 : column - 1);
    const TTermsAhead& own = here[column];
    TExtended delta = 0;
    delta = own[0] + delta;
    delta = -above[column][0] + delta;
    delta = own[1] + delta;
    delta = -here[left][1] + delta;
    delta = own[2] + delta;
    delta = own[3] + delta;
    delta = -above[left][2] + delta;
    delta = -below[left][3] + delta;
    finite.Add(delta);
    sums[i] = delta;
    if (++column == columns && i + 1 < end) {
      column = 0;
      ++row;
      std::swap(above, here);
      std::swap(here, below);
      TermsAheadOfRow(potentials, lattice, lattice.WrapRow(row + 1), below);
    }
  }
  return finite.Value();
}

// The sums of the cells in [begin, end); false when one of them overflowed.
template <bool MayMeetItself>
bool AccumulateRange(const TExtended* potentials, const TLattice& lattice, TExtended* sums, std::size_t begin,
                     std::size_t end) {
  TAllFinite finite;
  for (std::size_t i = begin; i < end; ++i) {
    const TExtended delta = WeightedDifferences<MayMeetItself>(i, lattice.Neighbours(i), potentials);
    finite.Add(delta);
    sums[i] = delta;
  }
  return finite.Value();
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
  TAllFinite finite;
  for (std::size_t i = begin; i < end; ++i) {
    const TExtended potential = factor * deltas[i] + potentials[i];
    finite.Add(potential);
    next[i] = potential;
    if constexpr (ToCells) cells[i].Potential = potential;
  }
  return finite.Value();
}

}  // namespace

void TDiffusion::Diffuse(TLattice& lattice, double DiffusionConst, std::int32_t DiffusionSteps, std::int32_t subSteps,
                         TThreadPool& pool, TStopRequest* stop) {
  std::vector<TCell>& cells = lattice.CellList();
  const std::size_t count = cells.size();
  const int parts = pool.PartsFor(count);
  FStop = stop;
  FTotal = subSteps;
  FGivenUp.store(false, std::memory_order_relaxed);
  // The request is asked between sub-steps about every StopPollCells cells
  // of work, and within the first pass on a lattice larger than that.
  const std::uint64_t pollEvery = std::max<std::uint64_t>(1, StopPollCells / std::max<std::size_t>(count, 1));
  FPotentials.resize(count);
  FNext.resize(count);
  FDeltaSums.resize(count);
  FFinite.resize(static_cast<std::size_t>(parts));
  if constexpr (InSoftware) {
    FWindows.resize(static_cast<std::size_t>(parts));
    for (auto& window : FWindows) window.resize(3 * static_cast<std::size_t>(lattice.ColCount()));
  }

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
    FDone = n - 1;
    if (stop && n > 1 && static_cast<std::uint64_t>(n - 1) % pollEvery == 0 && stop->StopWanted(n - 1, subSteps)) {
      throw EStepStopped();
    }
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
  const auto accumulate = [&](int part, std::size_t begin, std::size_t end) {
    return thin ? AccumulateRange<true>(FPotentials.data(), lattice, FDeltaSums.data(), begin, end)
           : InSoftware ? AccumulateRangeSharing(FPotentials.data(), lattice, FDeltaSums.data(), begin, end,
                                                 FWindows[static_cast<std::size_t>(part)].data())
                        : AccumulateRange<false>(FPotentials.data(), lattice, FDeltaSums.data(), begin, end);
  };
  // In stretches when a stop may be asked for within the pass.
  const std::size_t stretch = FStop && count > StopPollCells ? StopPollCells : count;
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    bool allFinite = true;
    for (std::size_t begin = range.Begin; begin < range.End; begin += stretch) {
      if (begin > range.Begin && GivenUp(part)) break;
      allFinite = accumulate(part, begin, std::min(range.End, begin + stretch)) && allFinite;
    }
    finite[static_cast<std::size_t>(part)].Value = allFinite;
  });
  if (FGivenUp.load(std::memory_order_relaxed)) throw EStepStopped();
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

bool TDiffusion::GivenUp(int part) {
  if (part == 0 && !FGivenUp.load(std::memory_order_relaxed) && FStop->StopWanted(FDone, FTotal)) {
    FGivenUp.store(true, std::memory_order_relaxed);
  }
  return FGivenUp.load(std::memory_order_relaxed);
}

}  // namespace quarnel
