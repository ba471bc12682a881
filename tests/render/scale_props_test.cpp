/*
 * Checks how the two ends of a scale's range react to writes, along with its initial settings and
 * ticks. The parameterised test brings a scale to a known range, writes one end and compares both:
 * a written number stands, and the other end moves if the two would be closer than MinRange. A
 * counter in the change callback shows whether the write was passed on.
 */
#include "render/chart/scale_props.h"

#include <gtest/gtest.h>

#include <limits>

namespace quarnel {
namespace {

struct RangeWrite {
  const char* name;
  double low, high;  // before the write
  bool writesHigh;
  double value;
  double expectLow, expectHigh;
};

void PrintTo(const RangeWrite& c, std::ostream* os) { *os << c.name; }

class MinRangeRuleTest : public ::testing::TestWithParam<RangeWrite> {};

TEST_P(MinRangeRuleTest, TheWrittenEndIsTakenAndTheOtherGivesWay) {
  const RangeWrite& c = GetParam();
  int changes = 0;
  TScaleProps scale(TScaleProps::Orientation::Horizontal, true, [&] { ++changes; });
  scale.SetRangeHigh(c.high);
  scale.SetRangeLow(c.low);
  ASSERT_EQ(scale.RangeLow(), c.low);
  ASSERT_EQ(scale.RangeHigh(), c.high);
  // The writes that set up the start range are not to be counted, only the one under test.
  changes = 0;
  if (c.writesHigh) {
    scale.SetRangeHigh(c.value);
  } else {
    scale.SetRangeLow(c.value);
  }
  EXPECT_EQ(scale.RangeLow(), c.expectLow);
  EXPECT_EQ(scale.RangeHigh(), c.expectHigh);
  // Every taken write reaches the chart, which repaints.
  EXPECT_EQ(changes, c.value == c.value ? 1 : 0);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The expected ends repeat the double arithmetic because the comparison is exact. 5e-11 is closer
// than 1e-10 to 0, so the low end moves to 5e-11 − 1e-10; exactly 1e-10 away is far enough and
// leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Writes, MinRangeRuleTest,
    ::testing::Values(
        RangeWrite{"HighOutsideMinRangeTaken", 0, 1, true, 500, 0, 500},
        // A death age of 0: the upper end stays 0 and the lower end moves.
        RangeWrite{"HighEqualToLow", 0, 1, true, 0, -1e-10, 0},
        RangeWrite{"HighJustInsideMinRange", 0, 1, true, 5e-11, 5e-11 - 1e-10, 5e-11},
        RangeWrite{"HighExactlyMinRangeAway", 0, 1, true, 1e-10, 0, 1e-10},
        // Below the low end but further than MinRange: reverses the scale.
        RangeWrite{"HighBelowLowReverses", 0, 1, true, -5, 0, -5},
        RangeWrite{"HighBelowLowWithinMinRange", 0, 1, true, -5e-11, -5e-11 - 1e-10, -5e-11},
        RangeWrite{"LowEqualToHigh", 0, 3000, false, 3000, 3000, 3000 + 1e-10},
        RangeWrite{"LowAboveHighReverses", 0, 1, false, 2, 2, 1},
        RangeWrite{"LowOutsideMinRangeTaken", 0, 3000, false, -10, -10, 3000},
        RangeWrite{"NaNIgnored", 0, 1, true, kNaN, 0, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScaleProps, InitialSettings) {
  TScaleProps scale(TScaleProps::Orientation::Vertical, false);
  EXPECT_EQ(scale.GetOrientation(), TScaleProps::Orientation::Vertical);
  EXPECT_EQ(scale.RangeLow(), 0.0);
  EXPECT_EQ(scale.RangeHigh(), 1.0);
  EXPECT_EQ(scale.MinRange(), 1e-10);
  EXPECT_FALSE(scale.Visible());
  EXPECT_EQ(scale.MinTicks(), 3);
  EXPECT_TRUE(scale.ShortTicks());
  EXPECT_EQ(scale.ColorScale(), QColor(Qt::black));
  EXPECT_EQ(scale.DecPlaces(), -2);
  EXPECT_EQ(scale.Font().pixelSize(), 11);
}

TEST(ScaleProps, LargerMinRangeAppliesToLaterWrites) {
  TScaleProps scale(TScaleProps::Orientation::Horizontal, true);
  scale.SetMinRange(10);
  // 4 is closer than 10 to the low end 0, which moves to 4 − 10 = −6; writing 0 there then pushes
  // the high end to 10.
  scale.SetRangeHigh(4);
  EXPECT_EQ(scale.RangeLow(), -6);
  scale.SetRangeLow(0);
  EXPECT_EQ(scale.RangeHigh(), 10);
}

TEST(ScaleProps, TicksFollowTheRange) {
  TScaleProps scale(TScaleProps::Orientation::Horizontal, true);
  scale.SetRangeHigh(500);
  EXPECT_EQ(scale.Ticks().labelled, (std::vector<double>{0, 100, 200, 300, 400, 500}));
  // Steps of 100 give 6 ticks, fewer than 10; steps of 50 give 11.
  scale.SetMinTicks(10);
  EXPECT_EQ(scale.Ticks().step, 50);
}

}  // namespace
}  // namespace quarnel
