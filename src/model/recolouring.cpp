// Recolouring: every cell's gray level, drawn at once, and the total
// potential for the chart.
//
// On one thread this is one pass in scan order. On several, the grays are
// worked out in parallel first, the total is added up in scan order, and
// only then are the grays of the cells before the first failure (if any)
// set and drawn, in parallel again: what a pass stopped at that cell leaves.
#include <cmath>
#include <cstring>

#include "model/errors.h"
#include "model/rounding.h"
#include "model/simulation.h"

namespace quarnel {

namespace {

enum class TGrayFault { None, Overflow, Invalid };

// The gray of one cell, unless working it out fails.
inline TGrayFault GrayOf(const TCell& cell, long double scale, bool justTheField, std::int32_t& gray) {
  if (!justTheField && cell.State() == 1) {
    gray = WrapSub(255, RoundInRange(cell.Age * 0.5L));  // an age halved always rounds
    return TGrayFault::None;
  }
  const long double level = scale * cell.Potential;
  if (!std::isfinite(level)) return TGrayFault::Overflow;
  if (!RoundsInRange(level)) return TGrayFault::Invalid;
  gray = RoundInRange(level);
  return TGrayFault::None;
}

[[noreturn]] void Throw(TGrayFault fault) {
  if (fault == TGrayFault::Overflow) throw EOverflow();
  throw EInvalidOp();
}

}  // namespace

void TSimulation::RecolourCells() {
  PotentialMultiplier = ReadReal(FParameters, TField::E_multi);
  const bool justTheField = FParameters.IsChecked(TCheckBox::Cb_Field);
  // Exact in 80 bits: a double times 255 needs at most 61 significant bits.
  const long double scale = 255.0L * static_cast<long double>(PotentialMultiplier);
  std::vector<TCell>& cells = FLattice.CellList();
  long double PotentialSum = 0;

  if (FPool->Size() == 1) {
    for (TCell& cell : cells) {
      PotentialSum = PotentialSum + cell.Potential;
      if (!std::isfinite(PotentialSum)) throw EOverflow();
      std::int32_t gray = 0;
      if (const TGrayFault fault = GrayOf(cell, scale, justTheField, gray); fault != TGrayFault::None) Throw(fault);
      cell.GrayLevel = gray;
      DrawCell(cell);
    }
  } else {
    const std::size_t count = cells.size();
    const int parts = FPool->Size();
    FGrays.resize(count);
    FPotentialCopy.resize(count);
    FGrayFaults.assign(static_cast<std::size_t>(parts), {});
    FPool->Run([&](int part) {
      const TPartRange range = PartOf(count, part, parts);
      // The total reads a dense copy: the cells stay in the caches of the
      // thread that works on them.
      for (std::size_t i = range.Begin; i < range.End; ++i) {
        std::memcpy(&FPotentialCopy[i], &cells[i].Potential, sizeof(long double));
      }
      for (std::size_t i = range.Begin; i < range.End; ++i) {
        const TGrayFault fault = GrayOf(cells[i], scale, justTheField, FGrays[i]);
        if (fault == TGrayFault::None) continue;
        FGrayFaults[static_cast<std::size_t>(part)] = {i, static_cast<int>(fault)};
        break;
      }
    });
    // The parts lie in scan order: the first one that failed holds the
    // first failing cell.
    TPartFault first{count, 0};
    for (const TPartFault& fault : FGrayFaults) {
      if (fault.Index < count) {
        first = {fault.Index, fault.Kind};
        break;
      }
    }
    // The total comes first at every cell, so it can fail before the gray.
    // Once it has overflowed it stays so: one test at the end finds out,
    // and only then is the first such cell looked for.
    std::size_t stop = first.Index;
    const std::size_t summed = first.Index < count ? first.Index + 1 : count;
    for (std::size_t i = 0; i < summed; ++i) PotentialSum = PotentialSum + FPotentialCopy[i];
    const bool totalOverflowed = !std::isfinite(PotentialSum);
    if (totalOverflowed) {
      PotentialSum = 0;
      for (stop = 0; std::isfinite(PotentialSum = PotentialSum + FPotentialCopy[stop]);) ++stop;
    }
    FPool->Run([&](int part) {
      const TPartRange range = PartOf(stop, part, parts);
      for (std::size_t i = range.Begin; i < range.End; ++i) {
        cells[i].GrayLevel = FGrays[i];
        DrawCell(cells[i]);
      }
    });
    if (totalOverflowed) throw EOverflow();
    if (first.Index < count) Throw(static_cast<TGrayFault>(first.Kind));
  }
  if (StepCount < PlottedSteps) PlotPotential(Round(PotentialSum));
}

}  // namespace quarnel
