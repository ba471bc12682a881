/*
 * Remembers a target step and the pace to put back there: Begin stores both, StepDone compares
 * each finished step with the target, and End hands the pace back.
 */
#include "front/way_to_step.h"

#include <utility>

#include "front/run_pace.h"

namespace quarnel {

std::optional<std::size_t> TWayToStep::Begin(std::int32_t target, std::int32_t step, std::size_t pace) {
  // A way that is replaced keeps the pace from before it.
  if (const std::optional<std::size_t> before = End()) pace = *before;
  if (step >= target) return std::nullopt;
  FTarget = target;
  FPaceBefore = pace;
  return FullSpeedPace;
}

std::optional<std::size_t> TWayToStep::StepDone(std::int32_t step) {
  if (!FTarget || step < *FTarget) return std::nullopt;
  return End();
}

std::optional<std::size_t> TWayToStep::End() {
  // Clears the target while testing it, so the pace is given back once.
  if (!std::exchange(FTarget, std::nullopt)) return std::nullopt;
  return FPaceBefore;
}

}  // namespace quarnel
