#include <gtest/gtest.h>

#include "front/measures_view.h"
#include "small_run.h"

namespace quarnel {
namespace {

// An unknown name gives the number of names, one past the last row, so the name must exist before
// the result indexes Rows().
std::size_t IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(MeasureNames); ++i) {
    if (MeasureNames[i] == name) return i;
  }
  return std::size(MeasureNames);
}

TEST(MeasuresView, ShowsTheMeasuresAndPlotsWhatItSawSinceTheSetUp) {
  TSession session(SmallRun(41, 31, 5));
  TMeasuresView view;
  EXPECT_FALSE(view.Look(session));  // no lattice yet
  session.SetUp();
  ASSERT_TRUE(view.Look(session));
  EXPECT_FALSE(view.Look(session));  // nothing new
  ASSERT_EQ(view.Rows().size(), std::size(MeasureNames));
  EXPECT_EQ(view.Rows()[IndexOf("solid_cells")].Value, "1");
  EXPECT_EQ(view.Rows()[IndexOf("anisotropy")].Value, "\u2013");  // undefined for one cell
  EXPECT_EQ(view.Rows()[IndexOf("touches_edge")].Value, "no");
  for (int k = 0; k < 30; ++k) {
    session.Step();
    if (k % 10 == 9) view.Look(session);
  }
  const auto extent = view.Points(IndexOf("extent"));
  ASSERT_EQ(extent.size(), 4u);
  EXPECT_EQ(extent.front(), (std::pair<double, double>{0, 0}));
  EXPECT_EQ(extent.back().first, 30);
  EXPECT_EQ(extent.back().second, *MeasureCrystal(session.Simulation()).Extent);
  // Undefined values are left out of the plot.
  EXPECT_EQ(view.Points(IndexOf("anisotropy")).size(), 3u);
  // The tip velocity from the looks: since the look ten steps back; none at
  // the first, nor once the crystal touches an edge.
  const auto reach = view.Points(IndexOf("tip_reach"));
  const auto edge = view.Points(IndexOf("touches_edge"));
  const auto velocity = view.Points(IndexOf("tip_velocity"));
  ASSERT_EQ(reach.size(), 4u);
  std::vector<std::pair<double, double>> expected;
  for (std::size_t k = 1; k < reach.size(); ++k) {
    if (edge[k].second == 0) expected.emplace_back(reach[k].first, (reach[k].second - reach[k - 1].second) / 10);
  }
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(velocity, expected);
  // Another set-up starts the plot afresh.
  session.NewSetup(std::nullopt);
  ASSERT_TRUE(view.Look(session));
  EXPECT_EQ(view.Points(IndexOf("extent")).size(), 1u);
}

TEST(MeasuresView, ThePlotsRangeHoldsEveryPointWithAMargin) {
  struct TCase {
    std::vector<std::pair<double, double>> Points;
    TPlotRange Range;
  };
  // Without points both axes run from 0 to 1. A single point gets one step of width and half a
  // unit of value on either side. Values from 0 to 20 gain a margin of 1 at each end, while the
  // steps gain none.
  const TCase cases[] = {
      {{}, {0, 1, 0, 1}},
      {{{5, 2}}, {5, 6, 1.5, 2.5}},
      {{{0, 0}, {10, 20}, {20, 10}}, {0, 20, -1, 21}},
  };
  for (const TCase& c : cases) {
    const TPlotRange range = TMeasuresView::Range(c.Points);
    EXPECT_EQ(std::tie(range.StepLow, range.StepHigh, range.ValueLow, range.ValueHigh),
              std::tie(c.Range.StepLow, c.Range.StepHigh, c.Range.ValueLow, c.Range.ValueHigh));
  }
}

}  // namespace
}  // namespace quarnel
