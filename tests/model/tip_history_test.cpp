// The tip velocity over the last steps, followed at every step or now and
// then.
#include <gtest/gtest.h>

#include <optional>

#include "model/tip_history.h"

namespace quarnel::testing {
namespace {

TTipReach Reach(double cells, bool touchesEdge = false) { return {cells, touchesEdge}; }

TEST(TipHistory, AtEveryStepTheReachGainedOverTheLastTenSteps) {
  TTipHistory history;
  EXPECT_FALSE(history.Velocity());
  history.Follow(0, Reach(0));
  EXPECT_FALSE(history.Velocity());  // one state: no steps between
  // The reach grows by step * step / 4: over the first steps, the steps
  // there are; then over the last ten.
  for (std::int32_t step = 1; step <= 30; ++step) {
    history.Follow(step, Reach(step * step / 4.0));
    const std::int32_t from = step < TipVelocitySteps ? 0 : step - TipVelocitySteps;
    EXPECT_EQ(*history.Velocity(), (step * step / 4.0 - from * from / 4.0) / (step - from)) << step;
  }
}

TEST(TipHistory, NowAndThenSinceTheLastLookTenStepsBack) {
  TTipHistory history;
  history.Follow(0, Reach(0));
  history.Follow(25, Reach(10));
  history.Follow(30, Reach(12));
  EXPECT_EQ(*history.Velocity(), 12.0 / 30);
  history.Follow(70, Reach(20));
  EXPECT_EQ(*history.Velocity(), 8.0 / 40);
  // Step 70 is six steps back: from step 30, the last look ten steps back.
  history.Follow(76, Reach(23));
  EXPECT_EQ(*history.Velocity(), 11.0 / 46);
  history.Follow(80, Reach(25));
  EXPECT_EQ(*history.Velocity(), 5.0 / 10);
}

TEST(TipHistory, EmptyAtTheEdgeWithoutACrystalAndAfreshAfterANewSetUp) {
  TTipHistory history;
  history.Follow(0, Reach(0));
  history.Follow(5, Reach(5, true));
  EXPECT_FALSE(history.Velocity());  // the reach stops at the edge
  history.Follow(2, Reach(2));       // a step back: another set-up
  EXPECT_FALSE(history.Velocity());
  history.Follow(4, Reach(3));
  EXPECT_EQ(*history.Velocity(), 0.5);
  history.Follow(6, {});  // the crystal died away (aging)
  EXPECT_FALSE(history.Velocity());
  EXPECT_FALSE(TipVelocity(Reach(1), Reach(3), 0));
  EXPECT_EQ(*TipVelocity(Reach(1), Reach(3), 4), 0.5);
  EXPECT_EQ(*TipVelocity(Reach(3), Reach(1), 4), -0.5);  // a shrinking crystal
}

}  // namespace
}  // namespace quarnel::testing
