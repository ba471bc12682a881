/*
 * Counts the steps done in the last second and works out when the next is due, from times the
 * caller passes in.
 */
#include "front/run_pace.h"

#include <algorithm>

namespace quarnel {

namespace {

constexpr std::int64_t Second = 1000000000;
// How far behind the schedule may fall before it starts afresh.
constexpr std::int64_t MostBehind = Second / 10;

}  // namespace

void TStepRate::StepDone(std::int64_t now) {
  if (FDone.empty() || now - FDone.back() >= Second / 2) {
    FDone.clear();
    FSince = now;
  }
  // Added before the loop below, which stops at this entry at the latest, so front() never meets
  // an empty deque.
  FDone.push_back(now);
  while (FDone.front() <= now - Second) FDone.pop_front();
}

std::optional<int> TStepRate::LastSecond(std::int64_t now) const {
  if (FDone.empty() || now - FSince < Second || now - FDone.back() >= Second / 2) return std::nullopt;
  return static_cast<int>(std::count_if(FDone.begin(), FDone.end(), [now](std::int64_t t) { return t > now - Second; }));
}

bool RateWorthSaying(std::size_t pace, int reached) {
  const int wanted = Paces[pace].StepsPerSecond;
  // In whole numbers: at 60 steps per second, 53 reached gives 530 < 540 and is said, 54 is not.
  return wanted == 0 || reached * 10 < wanted * 9;
}

std::int64_t TPaceClock::Period() const { return StepsPerSecond() == 0 ? 0 : Second / StepsPerSecond(); }

void TPaceClock::Set(std::size_t pace, std::int64_t now) {
  FPace = std::min(pace, Paces.size() - 1);
  FNextDue = now + Period();
}

std::int64_t TPaceClock::Wait(std::int64_t now) {
  const std::int64_t period = Period();
  if (period == 0) return 0;
  FNextDue += period;
  // At 20 steps per second the period is 50 ms, so a lag of up to 100 ms is caught up; at 5 the
  // limit is the period, 200 ms.
  if (FNextDue < now - std::max(period, MostBehind)) FNextDue = now + period;
  return std::max<std::int64_t>(FNextDue - now, 0);
}

}  // namespace quarnel
