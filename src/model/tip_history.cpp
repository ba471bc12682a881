/*
 * Keeps a short run of tip reaches and derives a velocity from its oldest and newest entries.
 */
#include "model/tip_history.h"

namespace quarnel {

std::optional<double> TipVelocity(const TTipReach& earlier, const TTipReach& later, std::int32_t steps) {
  if (steps <= 0 || !earlier.Reach || !later.Reach || later.TouchesEdge) return std::nullopt;
  return (*later.Reach - *earlier.Reach) / steps;
}

// Looks at steps 0, 4, 12 and 15 leave 4, 12 and 15: step 4 is the newest at least ten steps back,
// so Velocity spans 11 steps.
void TTipHistory::Follow(std::int32_t step, const TTipReach& reach) {
  if (!FReaches.empty() && FReaches.back().first > step) FReaches.clear();
  FReaches.emplace_back(step, reach);
  while (FReaches.size() > 1 && FReaches[1].first <= step - TipVelocitySteps) FReaches.pop_front();
}

std::optional<double> TTipHistory::Velocity() const {
  if (FReaches.empty()) return std::nullopt;
  const auto& [firstStep, first] = FReaches.front();
  const auto& [lastStep, last] = FReaches.back();
  return TipVelocity(first, last, lastStep - firstStep);
}

}  // namespace quarnel
