/*
 * Checks how a scale's range becomes tick positions, a number of decimals and label texts. A table
 * of ranges runs through one parameterised test, which rebuilds the expected ticks from the
 * table's own steps with Multiples and Between and compares them within a rounding tolerance. The
 * plain tests after it cover the start ranges, ranges that get no ticks, a range too far from zero
 * for exact tick indices, and the label text.
 */
#include "render/chart/scale_props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quarnel {
namespace {

std::vector<double> Multiples(double from, double to, double step) {
  std::vector<double> values;
  // Each value is computed from k instead of being added up, so rounding errors do not pile up;
  // the slack of a billionth of a step keeps an end value that comes out a hair above `to`.
  for (int k = 0; from + k * step <= to + step * 1e-9; ++k) values.push_back(from + k * step);
  return values;
}

// The short ticks: multiples of `shortStep` in the range that are not
// multiples of `step`.
std::vector<double> Between(double from, double to, double step, double shortStep) {
  std::vector<double> values;
  for (double v : Multiples(from, to, shortStep)) {
    const double k = v / step;
    // With steps 5 and 1, the value 3 gives k = 0.6 and is kept, while 5 gives k = 1 and is
    // dropped as a labelled tick.
    if (std::fabs(k - std::round(k)) > 1e-9) values.push_back(v);
  }
  return values;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A wrong count leaves this helper at once, before the loop could index past the shorter vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], std::fabs(expected[i]) * 1e-12 + 1e-300) << "tick " << i;
  }
}

struct TickCase {
  const char* name;
  double low;
  double high;
  int minTicks;
  double step;
  double shortStep;
  int decimals;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class ScaleTicksTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(ScaleTicksTest, LabelledAndShortTicksStandAtRoundValues) {
  const TickCase& c = GetParam();
  const TScaleTicks ticks = ComputeScaleTicks(c.low, c.high, c.minTicks, true, -2);
  const double lo = std::min(c.low, c.high);
  const double hi = std::max(c.low, c.high);
  EXPECT_DOUBLE_EQ(ticks.step, c.step);
  EXPECT_DOUBLE_EQ(ticks.shortStep, c.shortStep);
  EXPECT_EQ(ticks.decimals, c.decimals);
  // The first tick is the lowest multiple at or above the low end: for -7 to 13 by 5, ceil(-1.4) *
  // 5 = -5, followed by 0, 5 and 10.
  ExpectValues(ticks.labelled, Multiples(std::ceil(lo / c.step - 1e-9) * c.step, hi, c.step));
  ExpectValues(ticks.shortTicks, Between(std::ceil(lo / c.shortStep - 1e-9) * c.shortStep, hi, c.step, c.shortStep));
  // The range must hold at least minTicks steps.
  EXPECT_GE((hi - lo) / c.step, c.minTicks * (1 - 1e-9));
}

// Each expected step is the largest 1, 2 or 5 times a power of ten that fits minTicks times into
// the range: 500 / 3 = 166.7 gives 100, and 100 / 3 = 33.3 gives 20.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ScaleTicksTest,
    ::testing::Values(
        // The chart's ranges at start.
        TickCase{"Steps0To500", 0, 500, 3, 100, 20, 0}, TickCase{"Sums0To3000", 0, 3000, 3, 1000, 200, 0},
        TickCase{"Reversed500To0", 500, 0, 3, 100, 20, 0},
        // 20 / 3 fits a 5, which is split in fifths; 20 wide wants a decimal.
        TickCase{"Minus7To13", -7, 13, 3, 5, 1, 1},
        // A 2 step is split in quarters.
        TickCase{"ZeroTo60", 0, 60, 3, 20, 5, 1}, TickCase{"Width100NoDecimals", 0, 100, 3, 20, 5, 0},
        TickCase{"Width99OneDecimal", 0, 99, 3, 20, 5, 1},
        // 0.3 / 0.1 is a hair below 3 in doubles and must still count as 3.
        TickCase{"ThreeTenths", 0, 0.3, 3, 0.1, 0.02, 3}, TickCase{"MoreTicksWanted", 0, 500, 10, 50, 10, 0},
        // The zero-width range after the MinRange rule.
        TickCase{"MinRangeWide", -1e-10, 0, 3, 2e-11, 5e-12, 12},
        TickCase{"Huge", -3e200, 3e200, 3, 2e200, 5e199, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScaleTicks, TheStartRangesGiveTheLabelsOfTheChart) {
  const TScaleTicks x = ComputeScaleTicks(0, 500, 3, true, -2);
  EXPECT_EQ(x.labelled, (std::vector<double>{0, 100, 200, 300, 400, 500}));
  EXPECT_EQ(x.shortTicks.size(), 20u);
  const TScaleTicks y = ComputeScaleTicks(0, 3000, 3, true, -2);
  EXPECT_EQ(y.labelled, (std::vector<double>{0, 1000, 2000, 3000}));
  EXPECT_EQ(y.shortTicks.front(), 200);
  EXPECT_EQ(y.shortTicks.back(), 2800);
}

TEST(ScaleTicks, DegenerateRangesGetNoTicks) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Range {
    double low, high;
  };
  // The last range has finite ends, but its width of 3.4e308 overflows to infinity.
  for (const Range& r : {Range{0, 0}, Range{0, inf}, Range{-inf, 0}, Range{nan, 1}, Range{-1.7e308, 1.7e308}}) {
    const TScaleTicks ticks = ComputeScaleTicks(r.low, r.high, 3, true, -2);
    EXPECT_TRUE(ticks.labelled.empty()) << r.low << " " << r.high;
    EXPECT_TRUE(ticks.shortTicks.empty()) << r.low << " " << r.high;
  }
}

TEST(ScaleTicks, NarrowRangeFarFromZeroEnds) {
  // 256 wide at 2^60: tick indices beyond 2^53, where adding 1 is lost.
  const double low = std::ldexp(1.0, 60);
  // Doubles at 2^60 lie 256 apart, so no tick strictly between the ends has a double of its own;
  // the test therefore checks the step and upper bounds on the counts, not positions.
  const TScaleTicks ticks = ComputeScaleTicks(low, low + 256, 3, true, -2);
  EXPECT_EQ(ticks.step, 50);
  EXPECT_LE(ticks.labelled.size(), 7u);
  EXPECT_LE(ticks.shortTicks.size(), 30u);
}

TEST(ScaleTicks, FixedDecimalsAndNoShortTicks) {
  const TScaleTicks ticks = ComputeScaleTicks(0, 500, 3, false, 2);
  EXPECT_EQ(ticks.decimals, 2);
  EXPECT_TRUE(ticks.shortTicks.empty());
  // With short ticks turned off the short step is 0, not a fraction of the step of 100.
  EXPECT_EQ(ticks.shortStep, 0.0);
}

TEST(ScaleTicks, LabelText) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  for (const Case& c : {Case{3000, 0, "3000"}, Case{0.25, 2, "0.25"}, Case{-5, 1, "-5.0"},
                        // Zero up to rounding reads as zero, never "-0".
                        Case{-1e-17, 0, "0"}, Case{-0.0, 2, "0.00"}, Case{-1e-13, 12, "0.000000000000"},
                        Case{2e200, 0, "2e+200"}}) {
    EXPECT_EQ(TickLabelText(c.value, c.decimals), c.text);
  }
}

}  // namespace
}  // namespace quarnel
