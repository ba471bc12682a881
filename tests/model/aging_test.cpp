// Aging: who dies when, and what aging off leaves alone.
#include <gtest/gtest.h>

#include <limits>

#include "model/errors.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

// Sets the birth step by hand, so that a test can pick an age by setting StepCount and calling
// ApplyAging alone, without the rest of a step.
class AgingTest : public ModelTest {
 protected:
  // The seed of a 3 x 3 lattice, (2, 2), born at the given step.
  TSimulation& Born(std::int32_t birthStep, const char* deathAge, bool aging = true) {
    Parameters.SetText(TField::DeathAge, deathAge);
    Parameters.SetChecked(TCheckBox::Aging, aging);
    TSimulation& run = Run(3, 3);
    run.Cells(2, 2).BirthStep = birthStep;
    return run;
  }
};

TEST_F(AgingTest, ACellDiesOneStepAfterReachingTheDeathAge) {
  // A cell dies when step minus birth is greater than the death age: 15 - 10 = 5 survives a death
  // age of 5, and 16 - 10 = 6 does not. With -1 even an age of 0 is too old.
  struct TCase {
    std::int32_t Birth, Step;
    const char* DeathAge;
    bool Dies;
  } cases[] = {{10, 15, "5", false}, {10, 16, "5", true}, {10, 10, "0", false}, {10, 11, "0", true},
               {0, 0, "-1", true},   {0, 501, "500", true}, {0, 500, "500", false}};
  for (const TCase& c : cases) {
    TSimulation& run = Born(c.Birth, c.DeathAge);
    run.StepCount = c.Step;
    run.ApplyAging();
    const TCell& cell = run.Cells(2, 2);
    EXPECT_EQ(cell.State(), c.Dies ? 0 : 1) << c.Birth << " " << c.Step << " " << c.DeathAge;
    EXPECT_EQ(cell.Potential, TExtended(c.Dies ? 0 : 1));
    EXPECT_EQ(cell.Age, c.Dies ? 0 : c.Step - c.Birth);
    // Dying clears state, potential and age but leaves the birth step.
    EXPECT_EQ(cell.BirthStep, c.Birth);
  }
}

TEST_F(AgingTest, OldLiquidCellsLoseTheirPotentialToo) {
  TSimulation& run = Born(0, "5");
  run.Cells(0, 0).Potential = Decimal("0.3");
  run.StepCount = 6;
  run.ApplyAging();
  EXPECT_EQ(run.Cells(0, 0).Potential, 0);
  EXPECT_EQ(run.Cells(0, 0).Age, 0);
}

TEST_F(AgingTest, WithAgingOffNothingChangesButTheDeathAgeIsStillRead) {
  TSimulation& run = Born(0, "5", false);
  run.StepCount = 100;
  // An age that 100 steps could not give, so a recalculation would show.
  run.Cells(2, 2).Age = 3;
  run.ApplyAging();
  EXPECT_EQ(run.Cells(2, 2).State(), 1);
  EXPECT_EQ(run.Cells(2, 2).Age, 3);
  Parameters.SetText(TField::DeathAge, "");
  // The text is converted before the check box matters, so an empty field throws even with aging
  // off.
  EXPECT_THROW(run.ApplyAging(), EConvertError);
}

TEST_F(AgingTest, ANegativeDeathAgeClearsTheWholeLattice) {
  Parameters.SetText(TField::DeathAge, "-1");
  Parameters.SetChecked(TCheckBox::Aging, true);
  TSimulation& run = Run(21, 21);
  run.Step();
  for (const TCell& cell : run.Lattice().CellList()) {
    EXPECT_EQ(cell.State(), 0);
  }
  // Back to a fresh seed, as the first step left no solid cell.
  run.NewSetup();
  run.Step();
  run.Step();
  int solid = 0;
  for (const TCell& cell : run.Lattice().CellList()) solid += cell.State();
  EXPECT_LE(solid, 8);  // only what froze in the last step: nothing can grow
}

TEST_F(AgingTest, AgeWrapsAroundInsteadOfOverflowing) {
  TSimulation& run = Born(1, "2147483647");
  // The age is the smallest 32-bit number minus 1, which wraps around to 2147483647. That equals
  // the death age without exceeding it, so the cell lives.
  run.StepCount = std::numeric_limits<std::int32_t>::min();
  run.ApplyAging();
  EXPECT_EQ(run.Cells(2, 2).Age, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(run.Cells(2, 2).State(), 1);
}

}  // namespace
}  // namespace quarnel::testing
