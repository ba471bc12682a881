#pragma once
// Stopping a long step part-way. A step of many diffusion sub-steps, or
// one on a very large lattice, can run for minutes; the model asks its
// stop request about every millisecond of such a step, always from the
// thread that called Step, so a front end can answer from its own state
// (a signal's flag, Python's pending Ctrl+C, the window's button). A
// stopped step throws EStepStopped and leaves everything as the step
// before it left it.
#include <cstdint>
#include <stdexcept>

namespace quarnel {

class TStopRequest {
 public:
  virtual ~TStopRequest() = default;
  // done of total diffusion sub-steps have completed in this step.
  virtual bool StopWanted(std::int32_t done, std::int32_t total) = 0;
};

// Not one of the run time's errors: nothing failed, the user asked.
class EStepStopped : public std::runtime_error {
 public:
  EStepStopped() : std::runtime_error("the step was stopped") {}
};

// The work, in cells times sub-steps, between two questions. Steps with
// less than this in all are never asked about: they end soon anyway.
inline constexpr std::uint64_t StopPollCells = std::uint64_t{1} << 16;

}  // namespace quarnel
