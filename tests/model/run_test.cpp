// The run: the moments at which parameters are read, the setup sequences,
// the order of a step, and what stays done when a read fails.
#include <gtest/gtest.h>

#include <limits>

#include "model/errors.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

using TReads = std::vector<std::string>;

// The parameter object logs each read by name, so whole sequences can be compared. SetUp is called
// directly because Run clears the log. A first setup reads its three constants, then resets the
// cells, which reads the seed box and the death age, and reads the death age once more for the
// start ranges. NewSetup works the other way round, reset first and constants last, and this
// decides what a failing text leaves behind in the tests further down.
TEST_F(ModelTest, ReadsHappenAtTheirMomentsAndInOrder) {
  Simulation = std::make_unique<TSimulation>(Parameters, Chart, Seeds);
  Simulation->SetUp(404, 404);
  EXPECT_EQ(Parameters.Reads, (TReads{"E_iterate", "E_diffEff", "E_interEff", "Cb_rand", "E_death", "E_death"}));
  // The set-up ends with the chart's start ranges, from the second read.
  EXPECT_EQ(Chart.Requests, (TReads{"clear", "penmove 0 0", "xhigh 500", "start 500"}));

  Parameters.Reads.clear();
  Simulation->Step();
  EXPECT_EQ(Parameters.Reads,
            (TReads{"E_death", "Cb_aging", "E_multi", "Cb_Field", "E_thresh", "E_interf", "E_noise"}));

  Parameters.Reads.clear();
  Simulation->NewSetup();
  EXPECT_EQ(Parameters.Reads, (TReads{"Cb_rand", "E_death", "E_iterate", "E_diffEff", "E_interEff"}));
}

TEST_F(ModelTest, SetupTakesTheDefaultTexts) {
  TSimulation& run = Run();
  EXPECT_EQ(run.StepCount, 0);
  EXPECT_EQ(run.DiffusionSteps, 4);
  EXPECT_EQ(run.DiffusionConst, 1.0);
  EXPECT_EQ(run.InterfaceConst, 1.5);
}

TEST_F(ModelTest, DiffusionStepsAreTheIterationStepsLessOne) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"5", 4}, {"2", 1}, {"1", 0}, {"0", -1}, {"-2147483648", std::numeric_limits<std::int32_t>::min()}};
  TSimulation& run = Run(5, 5);
  for (const auto& [text, steps] : cases) {
    Parameters.SetText(TField::Iterations, text);
    run.NewSetup();
    EXPECT_EQ(run.DiffusionSteps, steps) << text;
  }
}

TEST_F(ModelTest, WithoutDiffusionTheLatentHeatStaysInItsCell) {
  for (const char* text : {"1", "0"}) {
    Parameters.SetText(TField::Iterations, text);
    TSimulation& run = Run(9, 9);
    run.Step();  // the seed cannot spread, its neighbours solidify
    run.Step();
    // Iteration texts 1 and 0 give 0 and -1 diffusion steps, and neither may run a pass. Each cell
    // that froze therefore holds exactly 1: the seed, its neighbour from the first step and the
    // next cell from the second. The corner is too far away to be reached in two steps.
    EXPECT_EQ(run.Cells(4, 4).Potential, TExtended(1)) << text;
    EXPECT_EQ(run.Cells(4, 5).Potential, TExtended(1)) << text;
    EXPECT_EQ(run.Cells(4, 6).Potential, TExtended(1)) << text;
    EXPECT_EQ(run.Cells(0, 0).Potential, TExtended(0)) << text;
  }
}

TEST_F(ModelTest, SetupFieldsTakeEffectOnlyAtTheNextNewSetup) {
  TSimulation& run = Run(5, 5);
  Parameters.SetText(TField::Iterations, "3");
  Parameters.SetText(TField::Diffusion, "0,5");
  Parameters.SetText(TField::InterfaceConst, "2");
  // A step reads none of these three texts, so it must go on with the values stored by the last
  // setup.
  run.Step();
  EXPECT_EQ(run.DiffusionSteps, 4);
  EXPECT_EQ(run.DiffusionConst, 1.0);
  run.NewSetup();
  EXPECT_EQ(run.DiffusionSteps, 2);
  EXPECT_EQ(run.DiffusionConst, 0.5);
  EXPECT_EQ(run.InterfaceConst, 2.0);
}

TEST_F(ModelTest, StagesSeeTheCountBeforeItsIncrement) {
  TSimulation& run = Run();
  run.Step();
  EXPECT_EQ(run.StepCount, 1);
  ASSERT_EQ(Chart.Segments.size(), 1u);
  // The first step runs with count 0, so its segment goes from -1 to 0; the count goes up only
  // after the stages are done.
  EXPECT_EQ(Chart.Segments[0].X1, -1);
  EXPECT_EQ(Chart.Segments[0].X2, 0);
  // Cells that freeze in a step carry that step's count as their birth.
  int frozen = 0;
  // The bound ends the loop if nothing ever freezes, and the check after it then fails.
  while (frozen == 0 && run.StepCount < 50) {
    const std::int32_t count = run.StepCount;
    // This has to be a copy, since the step changes the lattice's own list in place.
    const std::vector<TCell> before = run.Lattice().CellList();
    run.Step();
    EXPECT_EQ(run.StepCount, count + 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i].State() == 0 && run.Lattice().CellList()[i].State() == 1) {
        EXPECT_EQ(run.Lattice().CellList()[i].BirthStep, count);
        ++frozen;
      }
    }
  }
  EXPECT_GT(frozen, 0);
}

TEST_F(ModelTest, TheChartGetsTheFirstFiveHundredStepsOnly) {
  TSimulation& run = Run(11, 11);
  for (int i = 0; i < 505; ++i) run.Step();
  // Counts 0 to 499 are plotted, so the last segment ends at 499, and the five steps after it
  // leave the kept total at that segment's value.
  ASSERT_EQ(Chart.Segments.size(), 500u);
  EXPECT_EQ(Chart.Segments.back().X2, 499);
  EXPECT_EQ(run.StepCount, 505);
  EXPECT_EQ(run.PrevPotentialSum, static_cast<std::int32_t>(Chart.Segments.back().Y2));
}

// What a failing read leaves done, step by step.
struct TStepFailure {
  // The field whose text is emptied, so that the step throws when it reads it.
  TField Field;
  bool Aged;       // the aging stage ran
  bool Diffused;   // potentials moved
  bool Recoloured; // gray levels and the chart segment
};

class StepFailure : public ModelTest, public ::testing::WithParamInterface<TStepFailure> {};

TEST_P(StepFailure, StopsTheStepAtTheFailingRead) {
  const TStepFailure failure = GetParam();
  Parameters.SetChecked(TCheckBox::Aging, true);
  Parameters.SetText(TField::DeathAge, "4");
  TSimulation& run = Run(21, 21);
  // These steps run with counts 0 to 4, in which the seed does not yet outlive a death age of 4.
  // The failing step runs with count 5, so a seed that is liquid afterwards shows that aging ran.
  for (int i = 0; i < 5; ++i) run.Step();  // the seed, born at 0, dies in the next step
  const TExtended seedPotential = run.Cells(10, 10).Potential;
  const std::int32_t seedGray = run.Cells(10, 10).GrayLevel;
  // Four rows from the seed, this cell is not the one that ages away, so a changed potential here
  // is the sign of diffusion.
  const TExtended farPotential = run.Cells(10, 14).Potential;
  const std::int32_t solidBefore = run.Cells(10, 14).State();
  Chart.Segments.clear();

  Parameters.SetText(failure.Field, "");
  EXPECT_THROW(run.Step(), EConvertError);

  // The count stays at 5 wherever the step stops, even when aging, diffusion and recolouring are
  // already done and are not undone.
  EXPECT_EQ(run.StepCount, 5);
  EXPECT_EQ(run.Cells(10, 10).State() == 0, failure.Aged);  // the seed died of old age
  EXPECT_EQ(run.Cells(10, 14).Potential != farPotential, failure.Diffused);
  // The dead seed gets a different gray only once the recolouring reaches it, which separates a
  // changed state from a changed display.
  EXPECT_EQ(run.Cells(10, 10).GrayLevel != seedGray, failure.Recoloured);
  EXPECT_EQ(Chart.Segments.size(), failure.Recoloured ? 1u : 0u);
  EXPECT_EQ(run.Cells(10, 14).State(), solidBefore);  // nothing solidified
  if (!failure.Aged) {
    EXPECT_EQ(run.Cells(10, 10).Potential, seedPotential);
  }
}

// The rows follow the order of a step: the death age is read before aging, the multiplier between
// diffusion and recolouring, and the other three after recolouring. Those three expect the same
// outcome, since solidification must not begin until all of them have been read.
INSTANTIATE_TEST_SUITE_P(Reads, StepFailure,
                         ::testing::Values(TStepFailure{TField::DeathAge, false, false, false},
                                           TStepFailure{TField::Multiplier, true, true, false},
                                           TStepFailure{TField::Threshold, true, true, true},
                                           TStepFailure{TField::InterfaceSize, true, true, true},
                                           TStepFailure{TField::Noise, true, true, true}));

TEST_F(ModelTest, InvalidDeathAgeHaltsTheRunEvenWithAgingOff) {
  TSimulation& run = Run(11, 11);
  run.Step();
  Parameters.SetText(TField::DeathAge, "abc");
  // The death age is read before the aging box is looked at, so a bad text stops the step even if
  // the box is clear. Repeated tries must not advance the count, and a valid text lets the run
  // continue from where it was.
  for (int i = 0; i < 3; ++i) EXPECT_THROW(run.Step(), EConvertError);
  EXPECT_EQ(run.StepCount, 1);
  Parameters.SetText(TField::DeathAge, "500");
  run.Step();
  EXPECT_EQ(run.StepCount, 2);
}

TEST_F(ModelTest, NewSetupKeepsTheSetupValuesAfterTheFailingField) {
  TSimulation& run = Run(5, 5);
  for (int i = 0; i < 3; ++i) run.Step();
  Parameters.SetText(TField::Iterations, "3");
  Parameters.SetText(TField::Diffusion, "oops");
  Parameters.SetText(TField::InterfaceConst, "2");
  // The reset comes first and the constants are then stored one by one. Iterations is already
  // taken over as 3 - 1 = 2 when Diffusion fails, so the diffusion constant keeps its old value
  // and InterfaceConst is not reached.
  EXPECT_THROW(run.NewSetup(), EConvertError);
  EXPECT_EQ(run.StepCount, 0);
  EXPECT_EQ(run.DiffusionSteps, 2);
  EXPECT_EQ(run.DiffusionConst, 1.0);
  EXPECT_EQ(run.InterfaceConst, 1.5);
  EXPECT_EQ(run.Cells(2, 2).Potential, TExtended(1));  // the reset is done
}

TEST_F(ModelTest, SetupCutShortBeforeTheCellsLeavesNoLattice) {
  Parameters.SetText(TField::Diffusion, "1.0");  // a decimal point where a comma is expected
  Simulation = std::make_unique<TSimulation>(Parameters, Chart, Seeds);
  // A first setup reads the constants before it makes the cells, so the failure comes while there
  // is no lattice, with the iteration count already stored.
  EXPECT_THROW(Simulation->SetUp(404, 404), EConvertError);
  EXPECT_FALSE(Simulation->LatticeExists());
  EXPECT_EQ(Simulation->DiffusionSteps, 4);
}

TEST_F(ModelTest, SetupCutShortAtTheDeathAgeStillHasItsLattice) {
  Parameters.SetText(TField::DeathAge, "");
  Simulation = std::make_unique<TSimulation>(Parameters, Chart, Seeds);
  // The death age is first read in the reset, when the cells exist and the seed is placed: 404 / 4
  // = 101 cells, with the centre at 50.
  EXPECT_THROW(Simulation->SetUp(404, 404), EConvertError);
  EXPECT_TRUE(Simulation->LatticeExists());
  EXPECT_EQ(Simulation->Cells(50, 50).State(), 1);
}

TEST_F(ModelTest, ASetDoubleTooLargeForADoubleOverflows) {
  // The text is a well-formed number, so the error is an overflow and not EConvertError: 1e400
  // fits the extended range but not a double, which ends near 1.8e308. Setup does not read this
  // field, so Run succeeds and the step throws.
  Parameters.SetText(TField::Threshold, "1E400");
  TSimulation& run = Run(5, 5);
  try {
    run.Step();
    FAIL() << "no error";
  } catch (const EOverflow& error) {
    EXPECT_STREQ(error.what(), "Floating point overflow");
  }
}

}  // namespace
}  // namespace quarnel::testing
