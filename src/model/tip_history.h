#pragma once
// The tip velocity: how fast the tips' mean reach grows, in cells per step,
// over the last TipVelocitySteps steps (fewer at the start). A lattice has
// no history, so whoever runs the steps follows the reach: the batch runner
// at every step, a view at each look, which then spans at least that many
// steps since a look. Undefined once the crystal touches an edge, where the
// reach stops at the edge and the speed would read as a standstill.
#include <cstdint>
#include <deque>
#include <optional>

#include "model/crystal_measures.h"

namespace quarnel {

inline constexpr std::int32_t TipVelocitySteps = 10;

// The velocity from one reach to a later one, steps after it.
std::optional<double> TipVelocity(const TTipReach& earlier, const TTipReach& later, std::int32_t steps);

class TTipHistory {
 public:
  // The reach at a step; a step before the last one starts afresh (another
  // set-up).
  void Follow(std::int32_t step, const TTipReach& reach);
  std::optional<double> Velocity() const;

 private:
  // Oldest first: the newest, back to the last one at least
  // TipVelocitySteps before it.
  std::deque<std::pair<std::int32_t, TTipReach>> FReaches;
};

}  // namespace quarnel
