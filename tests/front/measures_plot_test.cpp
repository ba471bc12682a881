#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "front/measures_plot.h"

namespace quarnel {
namespace {

// Every character 6 pixels wide.
double Width(const std::string& text) { return 6.0 * static_cast<double>(text.size()); }

TEST(MeasurePlot, TheFrameLeavesRoomForTheValuesAtItsLeftAndTheStepsBelow) {
  const TMeasurePlotLayout plot = LayOutMeasurePlot(340, 170, {{10, 2}, {20, 4}, {30, 3}}, Width);
  // "-0.000000" is 54 pixels wide, the margin 6.
  EXPECT_EQ(plot.Frame.Left, 60.5);
  EXPECT_EQ(plot.Frame.Top, 6.5);
  EXPECT_EQ(plot.Frame.Width, 340 - 6 - 60);
  EXPECT_EQ(plot.Frame.Height, 170 - 20 - 6);
  // The values with a twentieth of their range to spare, six significant
  // digits, right-aligned 3 pixels left of the frame; the steps as whole
  // numbers below it, at its two ends.
  ASSERT_EQ(plot.Texts.size(), 4u);
  const std::vector<std::pair<std::string, std::pair<double, double>>> texts{
      {"4.1", {57 - 18, 16}}, {"1.9", {57 - 18, 150}}, {"step 30", {334 - 42, 165}}, {"step 10", {60, 165}}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(plot.Texts[i].Text, texts[i].first);
    EXPECT_EQ(plot.Texts[i].X, texts[i].second.first) << plot.Texts[i].Text;
    EXPECT_EQ(plot.Texts[i].Y, texts[i].second.second) << plot.Texts[i].Text;
  }
  // The ends of the ranges on the frame's edges, a mark centred on each.
  ASSERT_EQ(plot.Points.size(), 3u);
  EXPECT_EQ(plot.Points.front().first, 60);
  EXPECT_EQ(plot.Points.back().first, 334);
  EXPECT_DOUBLE_EQ(plot.Points[1].second, 150 - (4 - 1.9) / (4.1 - 1.9) * 144);
  ASSERT_EQ(plot.Marks.size(), 3u);
  EXPECT_EQ(plot.Marks[0].Left, 60 - PlotMarkSize / 2);
  EXPECT_EQ(plot.Marks[0].Width, PlotMarkSize);
}

TEST(MeasurePlot, LabelsReadAsTheTableDoesAndAPlotWithoutPointsHasItsFrameAlone) {
  struct TCase {
    std::vector<std::pair<double, double>> Points;
    const char* High;
    const char* Low;
    const char* StepHigh;
  };
  const TCase cases[] = {
      {{}, "1", "0", "step 1"},
      {{{7, 0.123456789}}, "0.623457", "-0.376543", "step 8"},
      {{{0, 0}, {1500000, 2e7}}, "2.1e+07", "-1e+06", "step 1500000"},
  };
  for (const TCase& c : cases) {
    const TMeasurePlotLayout plot = LayOutMeasurePlot(340, 170, c.Points, Width);
    EXPECT_EQ(plot.Texts[0].Text, c.High);
    EXPECT_EQ(plot.Texts[1].Text, c.Low);
    EXPECT_EQ(plot.Texts[2].Text, c.StepHigh);
    EXPECT_EQ(plot.Points.size(), c.Points.size());
  }
}

}  // namespace
}  // namespace quarnel
