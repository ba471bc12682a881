// Solidification: the neighbour weights, the limit, the two passes.
#include <gtest/gtest.h>

#include <cmath>

#include "model/errors.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

// Lattice builds the controlled start for the tests below. The noise text is set to 0 before the
// run is made, so the limits that GrowCrystal compares against can be computed exactly.
class SolidificationTest : public ModelTest {
 protected:
  // A 7 x 7 lattice of liquid cells at potential 0, no noise, the given cells solid.
  TSimulation& Lattice(std::initializer_list<std::pair<int, int>> solid) {
    Parameters.SetText(TField::Noise, "0");
    TSimulation& run = Run(7, 7);
    SetPotentials(0);
    // Run also places a seed of its own. Clearing the whole lattice leaves the listed cells as the
    // only solid ones.
    for (TCell& cell : run.Lattice().CellList()) cell.SetState(0);
    for (auto [c, r] : solid) run.Cells(c, r).SetState(1);
    return run;
  }
};

struct TNeighbourCase {
  std::vector<std::pair<int, int>> Solid;
  TExtended Weight;
  std::int32_t Count;
};

// Weight and count are checked apart because the limit uses both. The solids (3, 4), (4, 4) and
// (2, 2) around (3, 3) are one orthogonal and two diagonal neighbours: weight 2 + 1 + 1 = 4, count
// 3.
TEST_F(SolidificationTest, SolidNeighboursWeighTwoOrthogonallyAndOneDiagonally) {
  const TNeighbourCase cases[] = {
      {{}, 0, 0},
      {{{3, 4}}, 2, 1},
      {{{4, 4}}, 1, 1},
      {{{3, 4}, {3, 2}}, 4, 2},
      {{{3, 4}, {4, 4}, {2, 2}}, 4, 3},
      {{{3, 4}, {3, 2}, {4, 3}, {4, 4}, {2, 2}}, 8, 5},
      {{{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}, 12, 8},
      {{{3, 3}, {5, 5}}, 0, 0},  // the cell itself and a far cell do not count
  };
  for (const TNeighbourCase& c : cases) {
    TSimulation& run = Lattice({});
    for (auto [col, row] : c.Solid) run.Cells(col, row).SetState(1);
    const TSolidNeighbours solid = run.CountSolidNeighbours(3, 3);
    EXPECT_EQ(solid.SolidNeighbourWeight, c.Weight) << c.Solid.size();
    EXPECT_EQ(solid.SolidNeighbourCount, c.Count) << c.Solid.size();
  }
}

TEST_F(SolidificationTest, OnOneRowTheWrappedSelfCountsOnlyWhenSolid) {
  TSimulation& run = Run(3, 1);
  // The seed sits at (2, 0) on three columns (3 / 2 = 1.5 rounds to 2).
  ASSERT_EQ(run.Cells(2, 0).State(), 1);
  // With one row, the rows above and below wrap onto the same row. The seed is therefore met three
  // times from (0, 0): as the left neighbour for 2 and as both left diagonals for 1 each.
  const TSolidNeighbours liquid = run.CountSolidNeighbours(0, 0);  // (2, 0) is its left neighbour
  EXPECT_EQ(liquid.SolidNeighbourWeight, 2 + 1 + 1);
  EXPECT_EQ(liquid.SolidNeighbourCount, 3);
  const TSolidNeighbours seed = run.CountSolidNeighbours(2, 0);  // itself above and below
  EXPECT_EQ(seed.SolidNeighbourWeight, 4);
  EXPECT_EQ(seed.SolidNeighbourCount, 2);
}

TEST_F(SolidificationTest, ACellAtItsLimitFreezesAndOneAboveItDoesNot) {
  // One orthogonal solid neighbour: 0.09 + (2 - 1 * 1.5) * 0.02.
  const TExtended orthogonal = TExtended(1) * 0.09 + (2 - 1 * TExtended(1.5)) * 0.02;
  // One diagonal solid neighbour: 0.09 + (1 - 1 * 1.5) * 0.02.
  const TExtended diagonal = TExtended(1) * 0.09 + (1 - 1 * TExtended(1.5)) * 0.02;
  struct TCase {
    std::pair<int, int> Solid;
    TExtended Potential;
    bool Freezes;
  } cases[] = {{{3, 4}, orthogonal, true},
               {{3, 4}, NextAfter(orthogonal, TExtended(1)), false},
               {{4, 4}, diagonal, true},
               {{4, 4}, NextAfter(diagonal, TExtended(1)), false},
               {{4, 4}, -5, true}};
  // Each limit is tried exactly and one representable step higher, so the comparison must be "at
  // most", not "less than". The potential of -5 shows that there is no lower bound.
  for (const TCase& c : cases) {
    TSimulation& run = Lattice({c.Solid});
    run.Cells(3, 3).Potential = c.Potential;
    run.GrowCrystal();
    EXPECT_EQ(run.Cells(3, 3).State(), c.Freezes ? 1 : 0) << NarrowToDouble(c.Potential);
  }
}

TEST_F(SolidificationTest, NoiseSpreadsTheThresholdWithinItsBounds) {
  // Noise of 0.4 scales the threshold by 0.6 to 1.4, and one orthogonal neighbour adds 0.01: 0.09
  // * 0.6 + 0.01 = 0.064 and 0.09 * 1.4 + 0.01 = 0.136.
  Parameters.SetText(TField::Noise, "0,4");
  TSimulation& run = Run(7, 7);
  // Next to the seed at (3, 3): (3, 4) orthogonal, limit 0.064 .. 0.136.
  int frozenLow = 0, frozenHigh = 0, frozenMiddle = 0;
  for (int trial = 0; trial < 200; ++trial) {
    for (auto [potential, counter] :
         {std::pair{Decimal("0.0639"), &frozenLow}, {Decimal("0.1361"), &frozenHigh}, {Decimal("0.1"), &frozenMiddle}}) {
      // The new set-up makes the cell liquid again after the last round. The potentials must be
      // set after it.
      run.NewSetup();
      SetPotentials(0);
      run.Cells(3, 4).Potential = potential;
      run.GrowCrystal();
      *counter += run.Cells(3, 4).State();
    }
  }
  EXPECT_EQ(frozenLow, 200);
  EXPECT_EQ(frozenHigh, 0);
  // At even odds about 100 of the 200 trials freeze, with a standard deviation near 7, so these
  // bounds leave ample room for chance.
  EXPECT_GT(frozenMiddle, 50);
  EXPECT_LT(frozenMiddle, 150);
}

TEST_F(SolidificationTest, AllDecisionsAreTakenOnTheStatesAtTheStart) {
  TSimulation& run = Lattice({{3, 3}});
  run.StepCount = 17;
  // Potential and age start away from 0, so that the addition and the reset made on freezing can
  // be seen.
  run.Cells(3, 4).Potential = Decimal("0.05");
  run.Cells(3, 4).Age = 9;
  run.GrowCrystal();
  for (std::int32_t r = 0; r < 7; ++r) {
    for (std::int32_t c = 0; c < 7; ++c) {
      // Every liquid cell has a potential below its limit, so a cell frozen early would pull in
      // its own neighbours within the same call. Growth that stops at the ring shows that no
      // decision saw a new state.
      const bool ring = std::abs(c - 3) <= 1 && std::abs(r - 3) <= 1;
      EXPECT_EQ(run.Cells(c, r).State(), ring ? 1 : 0) << c << "," << r;
      EXPECT_EQ(run.Lattice().GrowthMarks(c, r), 0);
    }
  }
  const TCell& frozen = run.Cells(3, 4);
  // Freezing adds 1 to the potential, records the current step as the birth step and starts the
  // age at 0.
  EXPECT_EQ(frozen.Potential, Decimal("0.05") + 1);
  EXPECT_EQ(frozen.BirthStep, 17);
  EXPECT_EQ(frozen.Age, 0);
  EXPECT_EQ(run.Cells(3, 3).BirthStep, 0);  // the solid seed is left alone
  EXPECT_EQ(run.Cells(3, 3).Potential, 0);
}

TEST_F(SolidificationTest, InvalidParametersFailBeforeAnyCellChanges) {
  for (TField field : {TField::Threshold, TField::InterfaceSize, TField::Noise}) {
    TSimulation& run = Lattice({{3, 3}});
    Parameters.SetText(field, "0.09");  // a point where a comma is expected
    EXPECT_THROW(run.GrowCrystal(), EConvertError);
    // With readable parameters this cell would freeze beside the seed, so a state of 0 shows that
    // the failure came first.
    EXPECT_EQ(run.Cells(3, 4).State(), 0);
    // Makes the field readable again, so that the next round fails on its own field alone.
    Parameters.SetText(field, "0");
  }
}

}  // namespace
}  // namespace quarnel::testing
