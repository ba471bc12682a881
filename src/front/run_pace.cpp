#include "front/run_pace.h"

#include <algorithm>

namespace quarnel {

namespace {

constexpr std::int64_t Second = 1000000000;
// How far behind the schedule may fall before it starts afresh.
constexpr std::int64_t MostBehind = Second / 10;

}  // namespace

std::int64_t TPaceClock::Period() const { return StepsPerSecond() == 0 ? 0 : Second / StepsPerSecond(); }

void TPaceClock::Set(std::size_t pace, std::int64_t now) {
  FPace = std::min(pace, Paces.size() - 1);
  FNextDue = now + Period();
}

std::int64_t TPaceClock::Wait(std::int64_t now) {
  const std::int64_t period = Period();
  if (period == 0) return 0;
  FNextDue += period;
  if (FNextDue < now - std::max(period, MostBehind)) FNextDue = now + period;
  return std::max<std::int64_t>(FNextDue - now, 0);
}

}  // namespace quarnel
