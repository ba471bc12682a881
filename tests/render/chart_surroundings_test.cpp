/*
 * Checks where the chart's caption, axes, ticks and labels land in pixels around the data area.
 * The scale tests pass the ticks from ComputeScaleTicks to LayOutScale and compare the resulting
 * rectangles and labels with coordinates worked out by hand. A font of fixed measures keeps those
 * numbers independent of installed fonts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "render/chart/chart_layout.h"
#include "render/chart/chart_surroundings.h"

namespace quarnel {
namespace {

// Every character 6 pixels wide; ascent 11, digits 8 high.
const TChartFont Font{[](const std::string& text) { return 6 * static_cast<int>(text.size()); }, 11, 8};

bool operator==(const TChartRect& a, const TChartRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

TEST(ChartSurroundings, TheCaptionEndsOnTheDataAreasRightEdgeAboveIt) {
  const TChartText caption = PlaceCaption(ChartDataArea(369, 320), std::string(ChartCaption), Font);
  EXPECT_EQ(caption.Text, "entire potential");
  // The caption's 16 characters take 96 pixels, so it starts at 254 and its last pixel falls on
  // column 349.
  EXPECT_EQ(caption.X, 349 + 1 - 6 * 16);
  EXPECT_EQ(caption.Baseline, 20 + ChartCaptionPosY + 11);
}

TEST(ChartSurroundings, TheAxesMeetOutsideTheFrameTheTicksStandBeyondAndTheLabelsBeyondThose) {
  const TPixelBox area = ChartDataArea(369, 320);  // 50, 20 to 349, 280
  // The steps 0 to 500: labelled every 100, short ticks every 20.
  const TScaleDrawing across =
      LayOutScale(true, area, 0, 500, ComputeScaleTicks(0, 500, ScaleMinTicks, true, ScaleAutoDecPlaces), Font, ",");
  ASSERT_FALSE(across.Rects.empty());
  EXPECT_TRUE(across.Rects.front() == (TChartRect{49, 281, 301, 1}));
  // 20 short ticks, then the 6 long ones.
  ASSERT_EQ(across.Rects.size(), 1u + 20u + 6u);
  // Step 20 falls at 50 + 20 * 299 / 500 = 61.96, which rounds to column 62.
  EXPECT_TRUE(across.Rects[1] == (TChartRect{62, 282, 1, ShortTick}));
  EXPECT_TRUE(across.Rects[21] == (TChartRect{50, 282, 1, LongTick}));
  EXPECT_TRUE(across.Rects.back() == (TChartRect{349, 282, 1, LongTick}));
  ASSERT_EQ(across.Labels.size(), 6u);
  EXPECT_EQ(across.Labels[1].Text, "100");
  // Step 100 falls at 109.8, so on column 110; the label is 18 pixels wide, half of which is 9.
  EXPECT_EQ(across.Labels[1].X, 110 - 9);  // centred on its tick
  EXPECT_EQ(across.Labels[1].Baseline, 281 + LongTick + LabelGap + 1 + 11);

  // The potential 0 to 3000, upwards: labels right-aligned left of the
  // ticks, centred by the digits' height.
  const TScaleDrawing up =
      LayOutScale(false, area, 0, 3000, ComputeScaleTicks(0, 3000, ScaleMinTicks, true, ScaleAutoDecPlaces), Font, ",");
  // 262 rows from row 20 end at 281, the row of the horizontal axis, so the two lines meet at 49,
  // 281.
  EXPECT_TRUE(up.Rects.front() == (TChartRect{49, 20, 1, 262}));
  ASSERT_EQ(up.Labels.size(), 4u);
  EXPECT_EQ(up.Labels[0].Text, "0");
  EXPECT_EQ(up.Labels[0].X, 49 - LongTick - LabelGap - 6);
  // The value 0 sits on the area's bottom row, 280; half the digits' height of 8 lowers the
  // baseline by 4.
  EXPECT_EQ(up.Labels[0].Baseline, 280 + 4);
}

TEST(ChartSurroundings, LabelsTakeTheDecimalSymbolAndADegenerateScaleKeepsItsAxisAlone) {
  const TPixelBox area = ChartDataArea(369, 320);
  const TScaleDrawing across =
      LayOutScale(true, area, 0, 3, ComputeScaleTicks(0, 3, ScaleMinTicks, true, ScaleAutoDecPlaces), Font, ",");
  ASSERT_FALSE(across.Labels.empty());
  EXPECT_EQ(across.Labels[1].Text.find(','), 1u) << across.Labels[1].Text;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN end yields no ticks, so the one rectangle left is the axis.
  EXPECT_EQ(LayOutScale(true, area, 0, nan, ComputeScaleTicks(0, nan, 3, true, -2), Font, ".").Rects.size(), 1u);
  // No data area, no scale.
  EXPECT_TRUE(LayOutScale(false, ChartDataArea(60, 50), 0, 1, ComputeScaleTicks(0, 1, 3, true, -2), Font, ".")
                  .Rects.empty());
}

}  // namespace
}  // namespace quarnel
