#pragma once
// Recolouring: every cell's gray level, drawn at once, and the total
// potential for the chart, with the buffers it reuses from step to step.
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/lattice.h"
#include "model/lattice_picture.h"
#include "model/thread_pool.h"

namespace quarnel {

class TRecolouring {
 public:
  // The old grays kept aside, per cell of the lattice.
  static constexpr std::size_t BytesPerCell = sizeof(std::int32_t);

  // Sets and draws every cell's gray (into picture, unless it is null) and
  // returns the sum of the potentials, added in scan order. scale is 255
  // times the potential multiplier; justTheField grays solid cells by their
  // potential too. A gray or a total that overflows throws EOverflow, a gray
  // that does not round EInvalidOp; the cells before the first failing one
  // keep their new grays, the others their old ones.
  TExtended Recolour(TLattice& lattice, TLatticePicture* picture, TExtended scale, bool justTheField,
                       TThreadPool& pool);

 private:
  enum class TFault { None, Overflow, Invalid };

  // What one part found: where it failed first (its end when it did not)
  // and the total up to its last cell, handed on to the next part when
  // Pass shows the current pass. Each on cache lines of its own.
  struct alignas(64) TPart {
    std::size_t FaultIndex = 0;
    TFault Fault = TFault::None;
    TExtended Total = 0;
    std::atomic<std::uint32_t> Pass{0};
  };

  static TFault GrayOf(const TCell& cell, TExtended scale, bool justTheField, std::int32_t& gray);
  [[noreturn]] static void Throw(TFault fault);
  // Sets and draws the grays of a part up to its first failure and returns
  // where it stopped (past the failing cell when it adds up the total too).
  template <bool AddsUp>
  std::size_t SetGrays(TCell* cells, TPartRange range, TLatticePicture* picture, TExtended scale, bool justTheField,
                       TExtended& total, TPart& part);
  TExtended InScanOrder(std::vector<TCell>& cells, TLatticePicture* picture, TExtended scale, bool justTheField);
  TExtended InParts(std::vector<TCell>& cells, TLatticePicture* picture, TExtended scale, bool justTheField,
                      TThreadPool& pool, int parts);

  std::vector<std::int32_t> FOldGrays;
  std::vector<TPart> FParts;
  std::uint32_t FPass = 0;
};

}  // namespace quarnel
