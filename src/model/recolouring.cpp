// Recolouring on one thread is one pass in scan order. On several, every
// part sets and draws the grays of its cells up to its first failure,
// keeping the old grays aside, and the total is added up in scan order by
// handing it on from part to part. Should a cell fail (its gray, or the
// total at it), the cells from the first such one on get their old grays
// back and are drawn again: a cell's square shows nothing but its gray, so
// the picture is then what a pass stopped at that cell leaves.
#include "model/recolouring.h"

#include <algorithm>
#include <cmath>

#include "model/errors.h"
#include "model/rounding.h"

namespace quarnel {

namespace {

void Draw(const TCell& cell, TLatticePicture* picture) {
  if (picture) cell.Draw(*picture);
}

TExtended AddUp(TExtended total, const TCell* cells, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) total = total + cells[i].Potential;
  return total;
}

}  // namespace

TExtended TRecolouring::Recolour(TLattice& lattice, TLatticePicture* picture, TExtended scale, bool justTheField,
                                   TThreadPool& pool) {
  const int parts = pool.PartsFor(lattice.CellList().size());
  if (parts == 1) return InScanOrder(lattice.CellList(), picture, scale, justTheField);
  return InParts(lattice.CellList(), picture, scale, justTheField, pool, parts);
}

inline TRecolouring::TFault TRecolouring::GrayOf(const TCell& cell, TExtended scale, bool justTheField,
                                                 std::int32_t& gray) {
  if (!justTheField && cell.State() == 1) {
    gray = WrapSub(255, RoundInRange(TExtended(cell.Age) * TExtended(0.5)));  // an age halved always rounds
    return TFault::None;
  }
  const TExtended level = scale * cell.Potential;
  if (!IsFinite(level)) return TFault::Overflow;
  if (!RoundsInRange(level)) return TFault::Invalid;
  gray = RoundInRange(level);
  return TFault::None;
}

void TRecolouring::Throw(TFault fault) {
  if (fault == TFault::Overflow) throw EOverflow();
  throw EInvalidOp();
}

TExtended TRecolouring::InScanOrder(std::vector<TCell>& cells, TLatticePicture* picture, TExtended scale,
                                      bool justTheField) {
  TExtended PotentialSum = 0;
  for (TCell& cell : cells) {
    PotentialSum = PotentialSum + cell.Potential;
    if (!IsFinite(PotentialSum)) throw EOverflow();
    std::int32_t gray = 0;
    if (const TFault fault = GrayOf(cell, scale, justTheField, gray); fault != TFault::None) Throw(fault);
    cell.GrayLevel = gray;
    Draw(cell, picture);
  }
  return PotentialSum;
}

template <bool AddsUp>
std::size_t TRecolouring::SetGrays(TCell* cells, TPartRange range, TLatticePicture* picture, TExtended scale,
                                   bool justTheField, TExtended& total, TPart& part) {
  std::int32_t* oldGrays = FOldGrays.data();
  TExtended sum = 0;
  std::size_t i = range.Begin;
  for (; i < range.End; ++i) {
    if constexpr (AddsUp) sum = sum + cells[i].Potential;
    std::int32_t gray = 0;
    if (const TFault fault = GrayOf(cells[i], scale, justTheField, gray); fault != TFault::None) {
      part.FaultIndex = i;
      part.Fault = fault;
      if constexpr (AddsUp) ++i;
      break;
    }
    oldGrays[i] = cells[i].GrayLevel;
    cells[i].GrayLevel = gray;
    Draw(cells[i], picture);
  }
  total = sum;
  return i;
}

TExtended TRecolouring::InParts(std::vector<TCell>& cells, TLatticePicture* picture, TExtended scale,
                                  bool justTheField, TThreadPool& pool, int parts) {
  const std::size_t count = cells.size();
  FOldGrays.resize(count);
  if (FParts.size() != static_cast<std::size_t>(parts)) {
    FParts = std::vector<TPart>(static_cast<std::size_t>(parts));
    FPass = 0;  // new parts have seen no pass
  }
  const std::uint32_t pass = ++FPass;
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    TPart& mine = FParts[static_cast<std::size_t>(part)];
    mine.FaultIndex = range.End;
    mine.Fault = TFault::None;
    // The first part adds up its cells as it goes, where the additions cost
    // little beside the grays; every other part goes on from the total the
    // part before it hands on, once its grays are done.
    const bool first = part == 0;
    TExtended total = 0;
    std::size_t i = first ? SetGrays<true>(cells.data(), range, picture, scale, justTheField, total, mine)
                          : SetGrays<false>(cells.data(), range, picture, scale, justTheField, total, mine);
    if (first) {
      total = AddUp(total, cells.data(), i, range.End);
    } else {
      const TPart& before = FParts[static_cast<std::size_t>(part - 1)];
      TThreadPool::Await(before.Pass, pass);
      total = AddUp(before.Total, cells.data(), range.Begin, range.End);
    }
    mine.Total = total;
    TThreadPool::Hand(mine.Pass, pass);
  });
  const TExtended PotentialSum = FParts.back().Total;

  // The parts lie in scan order: the first one that failed holds the first
  // failing cell.
  std::size_t stop = count;
  TFault fault = TFault::None;
  for (const TPart& part : FParts) {
    if (part.Fault != TFault::None) {
      stop = part.FaultIndex;
      fault = part.Fault;
      break;
    }
  }
  // Once the total has overflowed it stays so; only then is the first cell
  // at which it did looked for. It comes first at every cell, so it fails
  // there before the gray.
  if (!IsFinite(PotentialSum)) {
    TExtended total = 0;
    std::size_t overflowed = 0;
    while (IsFinite(total = total + cells[overflowed].Potential)) ++overflowed;
    if (overflowed <= stop) {
      stop = overflowed;
      fault = TFault::Overflow;
    }
  }
  if (fault == TFault::None) return PotentialSum;
  for (int part = 0; part < parts; ++part) {
    const std::size_t begin = PartOf(count, part, parts).Begin;
    for (std::size_t i = std::max(stop, begin); i < FParts[static_cast<std::size_t>(part)].FaultIndex; ++i) {
      cells[i].GrayLevel = FOldGrays[i];
      Draw(cells[i], picture);
    }
  }
  Throw(fault);
}

}  // namespace quarnel
