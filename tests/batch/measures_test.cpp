// The built quarnel-batch's --measures: a row of the crystal's measures
// every --every steps from the set-up on, and the growth velocity.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "batch/measure_rows.h"
#include "batch_support.h"
#include "model/crystal_measures.h"
#include "model/tip_history.h"

namespace quarnel::batch {
namespace {

// Runs the built tool with --measures and compares its CSV with reference runs of the same seed
// and lattice, whose states are measured directly. A row holds the step, the texts of MeasureTexts
// and, last, the growth velocity. A velocity needs two states, so a second reference run stops at
// the earlier step. Seed, lattice and step must agree on both sides for the rows to match.
class MeasuresTest : public testing::ToolTest {};

TEST_F(MeasuresTest, ARowEveryNStepsHoldsTheMeasuresOfThatStep) {
  const auto result = Run({"--seed", "9", "--lattice", "61x41", "--steps", "45", "--measures", "m.csv", "--every", "15"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  const std::vector<std::string> lines = testing::Lines(Read("m.csv"));
  // The header and the rows of steps 0, 15, 30 and 45.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], TMeasureRows::Header());
  std::optional<double> extentBefore;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::int32_t step = 15 * static_cast<std::int32_t>(k - 1);
    testing::TReferenceRun reference(TFieldTexts("."), 9);
    reference.Run(61, 41, step);
    const std::vector<std::string> fields = testing::CsvFields(lines[k]);
    ASSERT_EQ(fields.size(), std::size(MeasureNames) + 2) << lines[k];
    EXPECT_EQ(fields.front(), std::to_string(step));
    TCrystalMeasures measured = MeasureCrystal(reference.Simulation);
    // The extent and the tips' reach gained per step over the ten steps before.
    if (step == 0) {
      EXPECT_EQ(fields.back(), "");
    } else {
      // For step 15 this run stops at step 5, which has no row of its own: the velocity spans ten
      // steps whatever --every is.
      testing::TReferenceRun before(TFieldTexts("."), 9);
      before.Run(61, 41, step - 10);
      const double expected = (*CrystalExtent(reference.Simulation) - *CrystalExtent(before.Simulation)) / 10;
      EXPECT_EQ(std::stod(fields.back()), expected) << "step " << step;
      // MeasureCrystal sees one state only, so the tip velocity is filled in from two before the
      // texts are compared.
      measured.TipVelocity = TipVelocity(TipReachOf(before.Simulation), TipReachOf(reference.Simulation), 10);
      // Keeps the comparison below from passing on two empty tip velocities, unless the crystal
      // has reached the edge.
      EXPECT_TRUE(measured.TipVelocity || measured.TouchesEdge) << "step " << step;
    }
    const std::vector<std::string> measures = MeasureTexts(measured);
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end() - 1), measures) << "step " << step;
  }
}

TEST_F(MeasuresTest, MeasuringChangesNothingOfTheRun) {
  const std::vector<std::string> run = {"--seed", "5", "--lattice", "41x41", "--steps", "30"};
  ASSERT_EQ(Run(testing::With(run, {"--dump", "plain.txt"})).ExitCode, 0);
  // Without --every each step is measured, so a measure that altered the state or drew a random
  // number would show in the dump.
  ASSERT_EQ(Run(testing::With(run, {"--dump", "measured.txt", "--measures", "m.csv"})).ExitCode, 0);
  EXPECT_EQ(Read("measured.txt"), Read("plain.txt"));
}

TEST_F(MeasuresTest, EveryStepWithoutEveryAndToStandardOutput) {
  const auto result = Run({"--seed", "2", "--lattice", "21x21", "--steps", "12", "--measures", "-"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  const std::vector<std::string> lines = testing::Lines(result.Out);
  // The header and steps 0 to 12, so step s stands in lines[s + 1].
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(testing::CsvFields(lines[13]).front(), "12");
  // Over the first steps, the steps there are: at step 3, from the seed alone.
  testing::TReferenceRun three(TFieldTexts("."), 2);
  three.Run(21, 21, 3);
  EXPECT_EQ(std::stod(testing::CsvFields(lines[4]).back()), *CrystalExtent(three.Simulation) / 3);  // from 0
}

}  // namespace
}  // namespace quarnel::batch
