#pragma once
// A run that goes to a given step and stops there: a link's steps=N, a
// picture opened or dropped, which repeat its run to the picture's step. On
// its way the run goes at full speed; however the way ends, the run is
// back at the pace it had before, as the user left it.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quarnel {

class TWayToStep {
 public:
  // Sets out from `step` for `target`, the run going at `pace` (an index
  // into Paces): the pace of the way, full speed. None where the run is at
  // the target already, which leaves it as it is.
  std::optional<std::size_t> Begin(std::int32_t target, std::int32_t step, std::size_t pace);
  // A step done, at `step`: the pace to put back when that is the target,
  // where the run stops.
  std::optional<std::size_t> StepDone(std::int32_t step);
  // The way ends before the target (a click of start / stop or new Setup, a
  // failure that stopped the run): the pace to put back, if the run was on
  // its way.
  std::optional<std::size_t> End();
  bool OnTheWay() const { return FTarget.has_value(); }

 private:
  std::optional<std::int32_t> FTarget;
  std::size_t FPaceBefore = 0;
};

}  // namespace quarnel
