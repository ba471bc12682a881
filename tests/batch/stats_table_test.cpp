// stats.csv read back for the figures by its columns' names. The sweep
// writes it anew before it draws, so only its own form is read.
#include <gtest/gtest.h>

#include <cmath>

#include "batch/stats_table.h"

namespace quarnel::sweep {
namespace {

struct TStatsCase {
  const char* Name;
  const char* Text;
  std::vector<std::string> Measures;
  std::int64_t N1;                   // point 1's n
  std::optional<double> Sem0, Sem1;  // tips' standard errors
};

// Columns in another order than the writer's, to be found by name.
const TStatsCase StatsCases[] = {
    {"NamedColumns",
     "point,noise,threshold,n,failed,identical_repetitions,tips_mean,tips_sd,tips_sem,extent_sd,extent_mean,extent_"
     "sem\n"
     "0,0,0.1,3,0,1,4,0,0,0,10,0\n"
     "1,0.4,0.1,1,2,1,7,,,,12.5,\n",
     {"tips", "extent"},
     1,
     0.0,
     std::nullopt},
};

class StatsTable : public ::testing::TestWithParam<TStatsCase> {};

TEST_P(StatsTable, GivesEachPointsNAndEachMeasuresMeanDeviationAndStandardError) {
  const TStatsCase& c = GetParam();
  const TStatsTable stats = ReadStats(c.Text);
  EXPECT_EQ(stats.Measures, c.Measures);
  ASSERT_EQ(stats.Points.size(), 2u);
  EXPECT_EQ(stats.Points.at(1).N, c.N1);
  const TMeasureStats& tips0 = stats.Points.at(0).Measures.at("tips");
  const TMeasureStats& tips1 = stats.Points.at(1).Measures.at("tips");
  EXPECT_EQ(tips1.Mean, 7.0);
  EXPECT_EQ(tips0.Sem, c.Sem0);
  EXPECT_EQ(tips1.Sd, std::nullopt);
  EXPECT_EQ(tips1.Sem, c.Sem1);
}

INSTANTIATE_TEST_SUITE_P(Forms, StatsTable, ::testing::ValuesIn(StatsCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(StatsTableFile, WithoutRowsHasNoPoints) {
  EXPECT_TRUE(ReadStats("").Points.empty());
  EXPECT_TRUE(ReadStats("point,n,tips_mean,tips_sd,tips_sem\n").Points.empty());
}

}  // namespace
}  // namespace quarnel::sweep
