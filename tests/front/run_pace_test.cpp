#include <gtest/gtest.h>

#include "front/run_pace.h"

namespace quarnel {
namespace {

constexpr std::int64_t Ms = 1000000;

TEST(PaceClock, StepsComeOnePeriodAfterTheOneBeforeHoweverLongTheyTake) {
  TPaceClock clock;
  clock.Set(4, 0);  // 5 steps per second
  EXPECT_EQ(clock.Period(), 200 * Ms);
  // The timer fires late, and the step takes its time: the next one is
  // still due 400 ms after the start.
  EXPECT_EQ(clock.Wait(230 * Ms), 170 * Ms);
  // A step due in the past runs at once.
  EXPECT_EQ(clock.Wait(650 * Ms), 0);
  EXPECT_EQ(clock.Wait(700 * Ms), 100 * Ms);
}

TEST(PaceClock, AScheduleFarBehindStartsAfreshInsteadOfCatchingUp) {
  TPaceClock clock;
  clock.Set(1, 0);  // 200 steps per second: 5 ms
  // Stopped for a second: no burst of two hundred steps.
  EXPECT_EQ(clock.Wait(1000 * Ms), 5 * Ms);
  EXPECT_EQ(clock.Wait(1005 * Ms), 5 * Ms);
}

TEST(PaceClock, FullSpeedNeverWaitsAndThePacesStayInTheirTable) {
  TPaceClock clock;
  EXPECT_EQ(clock.Pace(), StartPace);
  clock.Set(0, 0);
  EXPECT_EQ(clock.Wait(5 * Ms), 0);
  EXPECT_EQ(FasterPace(0), 0u);
  EXPECT_EQ(SlowerPace(Paces.size() - 1), Paces.size() - 1);
  EXPECT_EQ(SlowerPace(StartPace), StartPace + 1);
  clock.Set(99, 0);
  EXPECT_EQ(clock.Pace(), Paces.size() - 1);
}

// 200 steps per second asked, 40 done: the status line says so; 195 done
// keeps the pace; full speed always tells its rate.
TEST(StepRate, CountsTheLastSecondOnceARunHasGoneOnForOne) {
  TStepRate rate;
  for (int k = 0; k < 60; ++k) rate.StepDone(k * 25 * Ms);  // 40 a second
  EXPECT_FALSE(rate.LastSecond(900 * Ms).has_value());        // not a second yet
  EXPECT_EQ(rate.LastSecond(1475 * Ms), 40);
  // A pause of half a second starts afresh.
  rate.StepDone(2100 * Ms);
  EXPECT_FALSE(rate.LastSecond(2100 * Ms).has_value());
  EXPECT_FALSE(rate.LastSecond(2700 * Ms).has_value());  // no step for half a second

  EXPECT_TRUE(RateWorthSaying(1, 40));
  EXPECT_FALSE(RateWorthSaying(1, 195));
  EXPECT_TRUE(RateWorthSaying(0, 59));
}

}  // namespace
}  // namespace quarnel
