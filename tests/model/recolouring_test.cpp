// Recolouring: gray levels in both displays, the potential total and the
// chart segment, and its failures.
#include <gtest/gtest.h>

#include "model/errors.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

// Calls RecolourCells directly, without the other stages of a step, on a 3 by 3 lattice. Small
// builds a fresh run in which every cell is liquid with potential 0, so the potential total is
// just what a test puts in. A test then sets a few cells, recolours, and looks at gray levels,
// picture pixels and the recorded chart segments. Each call of Small replaces the simulation, so
// references from an earlier call must not be used afterwards, while the parameter texts and boxes
// carry over within a test.
class RecolouringTest : public ModelTest {
 protected:
  TSimulation& Small() {
    TSimulation& run = Run(3, 3);
    SetPotentials(0);
    for (TCell& cell : run.Lattice().CellList()) {
      // Setting up leaves a solid seed, which would show its age instead of its potential in the
      // crystal display.
      cell.SetState(0);
      cell.GrayLevel = -7;  // tells which cells a recolouring reached
    }
    return run;
  }
};

TEST_F(RecolouringTest, PotentialGivesTheGrayUnclamped) {
  // With the default texts the gray is 510 times the potential, rounded: 0.6 gives 306, -0.01
  // gives -5.1 and so -5, and 0.001 gives 0.51 and so 1.
  const std::pair<TExtended, std::int32_t> cases[] = {{0, 0},
                                                     {TExtended(0.5), 255},
                                                     {Decimal("0.6"), 306},
                                                     {Decimal("-0.01"), -5},
                                                     {TExtended(1), 510},
                                                     {Decimal("0.001"), 1}};
  for (bool field : {false, true}) {
    Parameters.SetChecked(TCheckBox::JustTheField, field);
    for (const auto& [potential, level] : cases) {
      TSimulation& run = Small();
      run.Cells(2, 2).Potential = potential;
      run.RecolourCells();
      EXPECT_EQ(run.Cells(2, 2).GrayLevel, level) << FormatHex(potential);
    }
  }
}

TEST_F(RecolouringTest, SolidCellsShowTheirAgeInTheCrystalDisplayOnly) {
  // The level is 255 less half the age, with the half rounded to even: age 3 gives 1.5, so 2 and
  // 253; age 5 gives 2.5, so also 2 and 253. Nothing stops it at 0: 600 gives 255 - 300 = -45.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 255}, {1, 255}, {3, 253}, {5, 253}, {510, 0}, {600, -45}};
  for (const auto& [age, level] : cases) {
    TSimulation& run = Small();
    TCell& cell = run.Cells(2, 2);
    cell.SetState(1);
    cell.Age = age;
    cell.Potential = TExtended(0.5);
    Parameters.SetChecked(TCheckBox::JustTheField, false);
    run.RecolourCells();
    EXPECT_EQ(cell.GrayLevel, level) << age;
    Parameters.SetChecked(TCheckBox::JustTheField, true);
    run.RecolourCells();
    // In the field display the age no longer counts, and the potential gives 0.5 * 510 = 255.
    EXPECT_EQ(cell.GrayLevel, 255) << age;
  }
}

TEST_F(RecolouringTest, DrawsEveryCellWithItsNewGray) {
  TSimulation& run = Small();
  run.Cells(0, 2).Potential = Decimal("0.6");  // 306 draws as gray 50
  run.RecolourCells();
  EXPECT_EQ(run.Picture()->Gray(1, 9), 50);
  EXPECT_EQ(run.Picture()->Gray(5, 5), 0);
}

TEST_F(RecolouringTest, TheRoundedTotalGoesToTheChart) {
  const std::pair<TExtended, double> cases[] = {
      {TExtended(2.5), 2}, {TExtended(3.5), 4}, {TExtended(-2.5), -2}, {Decimal("1234.49"), 1234}};
  for (const auto& [total, plotted] : cases) {
    TSimulation& run = Small();
    run.Cells(0, 0).Potential = total;
    run.StepCount = 7;
    run.PrevPotentialSum = 11;
    Chart.Segments.clear();
    run.RecolourCells();
    ASSERT_EQ(Chart.Segments.size(), 1u);
    const TRecordingChart::TSegment& s = Chart.Segments[0];
    // The segment runs from the previous step and total to the current ones, and the new total is
    // kept as the start of the next segment.
    EXPECT_EQ(s.X1, 6);
    EXPECT_EQ(s.Y1, 11);
    EXPECT_EQ(s.X2, 7);
    EXPECT_EQ(s.Y2, plotted);
    EXPECT_EQ(run.PrevPotentialSum, plotted);
  }
}

TEST_F(RecolouringTest, TheChartStopsAtStepFiveHundred) {
  TSimulation& run = Small();
  run.StepCount = 499;
  run.RecolourCells();
  EXPECT_EQ(Chart.Segments.size(), 1u);
  run.StepCount = 500;
  run.Cells(0, 0).Potential = 5;
  run.RecolourCells();
  EXPECT_EQ(Chart.Segments.size(), 1u);
  // The total kept is still the 0 of the first call, although the potential is now 5: past the
  // limit neither the chart nor the kept total moves. The cells are still recoloured, 5 * 510 =
  // 2550.
  EXPECT_EQ(run.PrevPotentialSum, 0);
  EXPECT_EQ(run.Cells(0, 0).GrayLevel, 2550);
}

TEST_F(RecolouringTest, AnInvalidMultiplierChangesNothing) {
  TSimulation& run = Small();
  run.Cells(0, 0).Potential = TExtended(0.5);
  Parameters.SetText(TField::Multiplier, "");
  EXPECT_THROW(run.RecolourCells(), EConvertError);
  // The marker is still there, so the multiplier is read before the first cell is touched.
  EXPECT_EQ(run.Cells(0, 0).GrayLevel, -7);
  EXPECT_TRUE(Chart.Segments.empty());
}

TEST_F(RecolouringTest, AGrayBeyondSixtyFourBitsStopsAtThatCell) {
  TSimulation& run = Small();
  run.Cells(0, 0).Potential = TExtended(0.5);
  run.Cells(1, 1).Potential = Decimal("1e30");
  run.Cells(2, 2).Potential = TExtended(0.5);
  try {
    run.RecolourCells();
    FAIL() << "no error";
  } catch (const EInvalidOp& error) {
    EXPECT_STREQ(error.what(), "Invalid floating point operation");
  }
  // Cells are coloured and drawn one by one in list order, so the first keeps its new gray and its
  // pixels, the failing one and those after it keep the marker, and no total is plotted.
  EXPECT_EQ(run.Cells(0, 0).GrayLevel, 255);
  EXPECT_EQ(run.Picture()->Gray(1, 1), 255);
  EXPECT_EQ(run.Cells(1, 1).GrayLevel, -7);
  EXPECT_EQ(run.Cells(2, 2).GrayLevel, -7);
  EXPECT_TRUE(Chart.Segments.empty());
}

TEST_F(RecolouringTest, AProductBeyondTheExtendedRangeOverflows) {
  TSimulation& run = Small();
  // 1e4931 is itself finite, but 510 times it passes the extended maximum of about 1.19e4932. The
  // product therefore overflows before there is anything to round, which is a different error from
  // the 1e30 case.
  run.Cells(1, 1).Potential = Decimal("1e4931");
  EXPECT_THROW(run.RecolourCells(), EOverflow);
}

}  // namespace
}  // namespace quarnel::testing
