#pragma once
// How often a front end asks for a step. The pace changes nothing but when
// the steps come: the same steps run in the same order at any pace.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace quarnel {

struct TPaceInfo {
  std::string_view Caption;
  int StepsPerSecond;  // 0: as fast as the steps run
};

// From the fastest to the slowest.
inline constexpr std::array<TPaceInfo, 5> Paces{{
    {"Full speed", 0},
    {"200 steps per second", 200},
    {"60 steps per second", 60},
    {"20 steps per second", 20},
    {"5 steps per second", 5},
}};

// A run starts at 20 steps per second, so that a newcomer watches the
// crystal grow for three seconds or more (it reaches nine tenths of its
// size at step 60 to 75); full speed is a key away.
inline constexpr std::size_t StartPace = 3;
static_assert(Paces[StartPace].StepsPerSecond == 20);
inline constexpr std::size_t FullSpeedPace = 0;
static_assert(Paces[FullSpeedPace].StepsPerSecond == 0);

// The one step faster or slower, within the table.
constexpr std::size_t FasterPace(std::size_t pace) { return pace == 0 ? 0 : pace - 1; }
constexpr std::size_t SlowerPace(std::size_t pace) { return pace + 1 < Paces.size() ? pace + 1 : pace; }

// When the next step of a paced run is due. Each step is due one period
// after the one before, so the time a step takes and a timer's whole
// milliseconds do not add up to a slower rate; a schedule that has fallen
// far behind (after a stop, or with steps slower than the pace) starts
// afresh rather than make up for the lost time in a burst.
class TPaceClock {
 public:
  // Times are nanoseconds on the front end's steady clock.
  void Set(std::size_t pace, std::int64_t now);
  std::size_t Pace() const { return FPace; }
  int StepsPerSecond() const { return Paces[FPace].StepsPerSecond; }
  // The time from one step to the next (0 at full speed): also the wait
  // for the first step after Set.
  std::int64_t Period() const;
  // At a step's timer event, before the step runs: the time from now until
  // the next one is due (0 at full speed).
  std::int64_t Wait(std::int64_t now);

 private:
  std::size_t FPace = StartPace;
  std::int64_t FNextDue = 0;
};

// The steps a run completes in a second, for the status line to say what a
// pace reaches where it cannot be kept. A pause of half a second or more
// (a stop, a box, a field being typed into) starts the count afresh.
class TStepRate {
 public:
  // Times are nanoseconds on a steady clock.
  void StepDone(std::int64_t now);
  // The steps done in the second up to now, once the run has gone on for a
  // second.
  std::optional<int> LastSecond(std::int64_t now) const;

 private:
  std::deque<std::int64_t> FDone;  // within the last second
  std::int64_t FSince = 0;         // the first step after the last pause
};

// Whether the status line tells the rate reached: always at full speed,
// else where it falls a tenth or more short of the pace.
bool RateWorthSaying(std::size_t pace, int reached);

}  // namespace quarnel
