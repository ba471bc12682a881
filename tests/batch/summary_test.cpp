// The built quarnel-batch's summary: one CSV row of the run's inputs as
// given and of what came of it, also when the run fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "batch/measure_rows.h"
#include "batch_support.h"
#include "model/crystal_measures.h"
#include "model/tip_history.h"
#include "model/version.h"

namespace quarnel::batch {
namespace {

using testing::CsvFields;
using testing::Lines;
using testing::TReferenceRun;
using testing::ToolTest;
using testing::WithoutWallTime;
using testing::With;

const std::string Header =
    "iterations,diffusion,interface_const,death_age,threshold,interface_size,noise,multiplier,aging,random_seed,"
    "field,lattice,decimal_symbol,seed,steps,steps_run,exit_status,message,solid_cells,potential_sum_hex,"
    "potential_sum,last_growth_step,perimeter,box_dimension,wall_seconds,perimeter_edges,gyration_radius,anisotropy,"
    "extent,mass_dimension,mass_dimension_r2,mass_dimension_from,mass_dimension_to,box_dimension_r2,"
    "tiled_box_dimension,tiled_box_dimension_r2,tips,touches_edge,tip_reach,tip_velocity,fourfold_anisotropy,"
    "tip_reach_east,tip_reach_west,tip_reach_north,tip_reach_south,stop_reason,stop_step,quarnel_version";
const std::size_t Columns = 48;
const std::size_t StopReason = Columns - 3, StopStep = Columns - 2;
// Where the outcome's columns start.
const std::size_t StepsRun = 15, ExitStatus = 16, Message = 17, SolidCells = 18, SumHex = 19, Sum = 20,
                  LastGrowth = 21, PerimeterColumn = 22, Dimension = 23, WallSeconds = 24;

const std::vector<std::string> Small = {"--lattice", "31x23", "--steps", "40"};

class SummaryTest : public ToolTest {
 protected:
  // The row of a run with --summary s.csv, after checking the header.
  std::vector<std::string> Row(const std::vector<std::string>& args, int exitCode) {
    const auto result = Run(With(args, {"--summary", "s.csv"}));
    EXPECT_EQ(result.ExitCode, exitCode) << result.Err;
    const std::vector<std::string> lines = Lines(Read("s.csv"));
    if (lines.size() != 2) {
      ADD_FAILURE() << "lines: " << lines.size();
      return std::vector<std::string>(Columns);
    }
    EXPECT_EQ(lines[0], Header);
    const std::vector<std::string> fields = CsvFields(lines[1]);
    EXPECT_EQ(fields.size(), Columns) << lines[1];
    return fields.size() == Columns ? fields : std::vector<std::string>(Columns);
  }
};

TEST_F(SummaryTest, ARowHoldsTheInputsAsGivenAndTheStateReached) {
  const auto row = Row(With(Small, {"--seed", "6", "--noise", " .4 ", "--threshold", "9E-2", "--aging", "--death-age",
                                    "30", "--field"}),
                       0);
  const std::vector<std::string> inputs(row.begin(), row.begin() + StepsRun);
  EXPECT_EQ(inputs, (std::vector<std::string>{"5", "1.0", "1.5", "30", "9E-2", "0.02", " .4 ", "2", "1", "0", "1",
                                              "31x23", ".", "6", "40"}));
  EXPECT_EQ(row[StepsRun], "40");
  EXPECT_EQ(row[ExitStatus], "0");
  EXPECT_EQ(row[Message], "");
  // Without a stop rule, the run ends at its last step.
  EXPECT_EQ(row[StopReason], "steps");
  EXPECT_EQ(row[StopStep], "40");
  // The program that wrote the row.
  EXPECT_EQ(row.back(), ProgramVersion());

  TFieldTexts texts(".");
  texts.SetText(TField::Noise, " .4 ");
  texts.SetText(TField::Threshold, "9E-2");
  texts.SetText(TField::DeathAge, "30");
  texts.SetChecked(TCheckBox::Aging, true);
  texts.SetChecked(TCheckBox::JustTheField, true);
  TReferenceRun reference(texts, 6);
  reference.Run(31, 23, 40);
  // The last step whose CSV row has more solid cells than the row before;
  // the set-up leaves the centre seed.
  long long solid = 1;
  long double sum = 0;
  int lastGrowth = 0;
  const std::vector<std::string> csv = Lines(reference.Csv);
  for (std::size_t k = 1; k < csv.size(); ++k) {
    int step = 0;
    long long cells = 0;
    ASSERT_EQ(std::sscanf(csv[k].c_str(), "%d,%lld,%Lg", &step, &cells, &sum), 3);
    if (cells > solid) lastGrowth = step;
    solid = cells;
  }
  // With aging the crystal also shrinks: the last growth is not the end.
  EXPECT_GT(lastGrowth, 0);
  EXPECT_EQ(row[SolidCells], std::to_string(solid));
  TExtended exactSum = 0;
  for (const TCell& cell : reference.Simulation.Lattice().CellList()) exactSum += cell.Potential;
  EXPECT_EQ(row[SumHex], FormatHex(exactSum));
  EXPECT_EQ(row[Sum], FormatGeneral(exactSum, 17));
  EXPECT_EQ(row[LastGrowth], std::to_string(lastGrowth));
  // The measures of the state reached, the new ones after the old columns;
  // the tip velocity over the last ten steps.
  TReferenceRun before(texts, 6);
  before.Run(31, 23, 30);
  TCrystalMeasures measured = MeasureCrystal(reference.Simulation);
  measured.TipVelocity = TipVelocity(TipReachOf(before.Simulation), TipReachOf(reference.Simulation), 10);
  const std::vector<std::string> measures = MeasureTexts(measured);
  EXPECT_EQ(row[PerimeterColumn], measures[1]);
  EXPECT_EQ(row[Dimension], measures[10]);
  std::vector<std::string> newOnes(measures.begin() + 2, measures.end());
  newOnes.erase(newOnes.begin() + 8);  // box_dimension, in its old column
  EXPECT_EQ(std::vector<std::string>(row.begin() + WallSeconds + 1, row.end() - 3), newOnes);
  EXPECT_GE(std::strtod(row[WallSeconds].c_str(), nullptr), 0.0);
}

TEST_F(SummaryTest, ARunThatFailsStillHasItsRow) {
  std::filesystem::create_directory(Folder / "f");
  struct TCase {
    std::vector<std::string> Args;
    int ExitCode;
    std::string Message;
    bool SetUpCompleted;
    // Why and where the steps ended; none without a set-up.
    std::string StopReason;
  };
  const TCase cases[] = {
      {{"--death-age", "x"}, 2, "--death-age: 'x' is not a valid integer value.", false, ""},
      {{"--diffusion", "1e400"}, 3, "Floating point overflow", false, ""},
      // A comma in a text and in the message: both fields are quoted.
      {{"--diffusion", "1,0"}, 2, "--diffusion: '1,0' is not a valid floating point value.", false, ""},
      // Read in the first step, after the set-up.
      {{"--multiplier", "two"}, 2, "--multiplier: 'two' is not a valid floating point value.", true, "failed"},
      {{"--dump", "no-such-folder/d"}, 1, "cannot write no-such-folder/d: No such file or directory", false, ""},
      {{"--frames", "no-such-folder", "--every", "5"}, 1, "cannot write no-such-folder: No such file or directory",
       false, ""},
      // Two failures: the first gives the exit status, the row has both.
      {{"--diffusion", "-1", "--steps", "500", "--png", "/dev/full"},
       3,
       "Invalid floating point operation; cannot write /dev/full: No space left on device",
       true,
       "failed"},
  };
  for (const TCase& c : cases) {
    const auto row = Row(With(Small, c.Args), c.ExitCode);
    EXPECT_EQ(row[ExitStatus], std::to_string(c.ExitCode)) << c.Args[0];
    EXPECT_EQ(row[Message], c.Message) << c.Args[0];
    EXPECT_EQ(row[SolidCells].empty(), !c.SetUpCompleted) << c.Args[0];
    EXPECT_EQ(row[Dimension].empty(), !c.SetUpCompleted) << c.Args[0];
    EXPECT_FALSE(row[WallSeconds].empty()) << c.Args[0];
    EXPECT_EQ(row[StopReason], c.StopReason) << c.Args[0];
    EXPECT_EQ(row[StopStep], c.SetUpCompleted ? row[StepsRun] : "") << c.Args[0];
    if (c.Args[0] == "--diffusion") {
      EXPECT_EQ(row[1], c.Args[1]);
    }
    if (c.Args.back() == "/dev/full") {
      EXPECT_GT(std::stoi(row[StepsRun]), 1);
      EXPECT_LT(std::stoi(row[StepsRun]), 500);
    } else {
      EXPECT_EQ(row[StepsRun], "0") << c.Args[0];
    }
  }
}

TEST_F(SummaryTest, RowsWithoutHeaderOnStandardOutputAndTheClocksSeed) {
  const auto bare = Run(With(Small, {"--seed", "3", "--summary", "-", "--no-header"}));
  ASSERT_EQ(bare.ExitCode, 0) << bare.Err;
  const auto lines = Lines(bare.Out);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(Run(With(Small, {"--seed", "3", "--summary", "s.csv"})).ExitCode, 0);
  EXPECT_EQ(WithoutWallTime(lines[0]), WithoutWallTime(Lines(Read("s.csv")).at(1)));
  EXPECT_EQ(CsvFields(lines[0]).at(13), "3");

  const auto clock = Run(With(Small, {"--summary", "-", "--no-header"}));
  ASSERT_EQ(clock.ExitCode, 0) << clock.Err;
  EXPECT_EQ(CsvFields(Lines(clock.Out).at(0)).at(13), "");
}

TEST_F(SummaryTest, ABadCommandLineWritesNoRow) {
  const auto result = Run({"--summary", "s.csv", "--steps", "many"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_FALSE(Exists("s.csv"));
}

}  // namespace
}  // namespace quarnel::batch
