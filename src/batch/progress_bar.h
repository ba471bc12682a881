#pragma once
// The progress of a long run on a terminal: a bar on one line, redrawn a few
// times a second, and only once the run has taken long enough to want one.
#include <chrono>
#include <cstdint>
#include <ostream>

namespace quarnel::batch {

class TProgressBar {
 public:
  TProgressBar(std::ostream& out, std::int32_t total, bool enabled);

  // After each step.
  void Update(std::int32_t done);
  // Completes the bar (or leaves it where the run stopped) and ends its line.
  void Finish(std::int32_t done);

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(std::int32_t done);

  std::ostream& FOut;
  std::int32_t FTotal;
  bool FEnabled;
  bool FDrawn = false;
  Clock::time_point FNext;
};

}  // namespace quarnel::batch
