// An experiment's runs as it grows: numbered once and for all, the first
// definition's as every earlier sweep numbered them, each growth's new
// runs after them; and its "experiment" file read back as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "batch/sweep_definition.h"
#include "batch/sweep_experiment.h"

namespace quarnel::sweep {
namespace {

TSweepDefinition Definition(const std::vector<std::string>& words) {
  std::vector<std::string> all{"d"};
  all.insert(all.end(), words.begin(), words.end());
  const std::vector<std::string_view> args(all.begin(), all.end());
  return ParseSweepCommand(args).Definition;
}

// Each run as its point's texts and its repetition.
std::vector<std::tuple<std::vector<std::string>, std::int32_t>> Runs(const TExperiment& experiment) {
  std::vector<std::tuple<std::vector<std::string>, std::int32_t>> runs;
  for (std::int64_t run = 0; run < experiment.RunCount(); ++run) {
    runs.emplace_back(experiment.PointValues(experiment.PointOf(run)), experiment.RepetitionOf(run));
  }
  return runs;
}

const std::vector<std::string> Base{"--vary", "threshold=0.1,0.2", "--vary", "noise=0,0.4", "--repeat", "2",
                                    "--steps", "20"};

TEST(SweepExperiment, OneDefinitionNumbersItsRunsPointByPointWithTheRepetitionsTogether) {
  const TExperiment experiment({Definition(Base)});
  ASSERT_EQ(experiment.RunCount(), 8);
  for (std::int64_t run = 0; run < 8; ++run) {
    EXPECT_EQ(experiment.PointOf(run), run / 2);
    EXPECT_EQ(experiment.RepetitionOf(run), run % 2);
    EXPECT_EQ(experiment.PointValues(run / 2), experiment.Current().PointValues(run / 2));
    EXPECT_EQ(experiment.GridPoint(run / 2), run / 2);
  }
}

TEST(SweepExperiment, AGrowthKeepsEveryOldRunsNumberAndNumbersItsNewRunsAfterThem) {
  const TExperiment first({Definition(Base)});
  std::vector<std::string> grown = Base;
  grown[1] = "threshold=0.05,0.1,0.2";
  grown[5] = "3";
  grown.insert(grown.end(), {"--vary", "aging=0,1"});
  const TExperiment experiment = Grown(first, Definition(grown), "d");
  ASSERT_EQ(experiment.RunCount(), 3 * 2 * 2 * 3);
  const auto before = Runs(first);
  const auto after = Runs(experiment);
  for (std::size_t run = 0; run < before.size(); ++run) {
    // The old runs had aging unticked: "0".
    auto [values, repetition] = before[run];
    values.push_back("0");
    EXPECT_EQ(after[run], std::make_tuple(values, repetition)) << run;
  }
  // Every run of the grown grid once, the sheet's places on every point.
  std::vector<std::tuple<std::vector<std::string>, std::int32_t>> sorted = after;
  std::ranges::sort(sorted);
  EXPECT_EQ(std::ranges::unique(sorted).begin(), sorted.end());
  std::vector<std::int64_t> places;
  for (std::int64_t place = 0; place < 12; ++place) places.push_back(experiment.GridPoint(place));
  std::ranges::sort(places);
  for (std::int64_t point = 0; point < 12; ++point) EXPECT_EQ(places[static_cast<std::size_t>(point)], point);
  // Each repetition of a point is found as the run it is, where the sheet
  // looks for its picture.
  for (std::int64_t point = 0; point < 12; ++point) {
    for (std::int32_t r = 0; r < experiment.Current().Repeat; ++r) {
      EXPECT_EQ(experiment.PointOf(experiment.RunOf(point, r)), point);
      EXPECT_EQ(experiment.RepetitionOf(experiment.RunOf(point, r)), r);
    }
  }
  // Its file reads back as the same experiment.
  const TExperiment again(ReadDefinitions(experiment.Text(), "d/experiment"));
  EXPECT_EQ(Runs(again), after);
}

TEST(SweepExperiment, AValueGivenTwiceIsTwoPointsInEveryDefinition) {
  const TExperiment first({Definition({"--vary", "noise=0,0", "--steps", "5"})});
  const TExperiment grown = Grown(first, Definition({"--vary", "noise=0,0,0.4", "--steps", "5"}), "d");
  EXPECT_EQ(grown.PointCount(), 3);
  EXPECT_THROW(Grown(first, Definition({"--vary", "noise=0,0.4", "--steps", "5"}), "d"), EFolderRefused);
}

TEST(SweepExperiment, AFileWithALineItDidNotWriteIsRefused) {
  const std::string text = Definition(Base).Text();
  for (const std::string& damaged : {text + "colour red\n", text.substr(0, text.size() - 1), "vary x\n" + text,
                                     text + "quarnel-sweep 1\n"}) {
    EXPECT_THROW(ReadDefinitions(damaged, "d/experiment"), EFolderRefused) << damaged;
  }
}

}  // namespace
}  // namespace quarnel::sweep
