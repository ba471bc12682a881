#pragma once
// The progress of a long run (or of an experiment's runs) on a terminal: a
// bar on one line with the time left, redrawn a few times a second, and
// only once the work has taken long enough to want one.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace quarnel::batch {

class TProgressBar {
 public:
  // unit: what is counted, "step" or "run"; first: what was done before,
  // which counts in the bar but not in the pace of the time left.
  TProgressBar(std::ostream& out, std::int64_t total, bool enabled, std::string unit = "step", std::int64_t first = 0);

  // After each step; a note (what waits still) in place of the time left.
  void Update(std::int64_t done, const std::string& note = {});
  // Completes the bar (or leaves it where the run stopped, with why in
  // place of the time left) and ends its line.
  void Finish(std::int64_t done, const std::string& why = {});

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(std::int64_t done, const std::string& note = {});

  std::ostream& FOut;
  std::int64_t FTotal;
  bool FEnabled;
  std::string FUnit;
  std::int64_t FFirst;
  Clock::time_point FStart;
  bool FDrawn = false;
  Clock::time_point FNext;
};

}  // namespace quarnel::batch
