// Heat diffusion: the stencil, its weights, the wrap-around, thin lattices,
// conservation and overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/errors.h"
#include "model_fixture.h"
#include "run_outcome.h"

namespace quarnel::testing {
namespace {

TExtended Sum(const TSimulation& run) {
  TExtended sum = 0;
  for (const TCell& cell : run.Lattice().CellList()) sum += cell.Potential;
  return sum;
}

class DiffusionTest : public ModelTest {
 protected:
  // A lattice of zeros with one cell at 1, diffusion factor 1/4.
  TSimulation& HotCell(std::int32_t columns, std::int32_t rows, std::int32_t column, std::int32_t row) {
    TSimulation& run = Run(columns, rows);
    SetPotentials(0);
    run.Cells(column, row).Potential = 1;
    return run;
  }
};

TEST_F(DiffusionTest, WeightsAreSixthAndTwelfthRoundedTo80Bits) {
  TSimulation& run = HotCell(5, 5, 2, 2);
  run.DiffuseOnce();
  // Times 4 undoes the exact factor 1/4 and leaves the weight itself.
  const TExtended orthogonal = run.Cells(2, 3).Potential * 4;
  const TExtended diagonal = run.Cells(3, 3).Potential * 4;
  const TX87Bytes orthogonalBytes = {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFC, 0x3F};
  const TX87Bytes diagonalBytes = {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFB, 0x3F};
  EXPECT_EQ(Bytes(orthogonal), orthogonalBytes);
  EXPECT_EQ(Bytes(diagonal), diagonalBytes);
  for (auto [c, r] : {std::pair{2, 1}, {1, 2}, {3, 2}}) EXPECT_EQ(run.Cells(c, r).Potential, orthogonal / 4);
  for (auto [c, r] : {std::pair{1, 1}, {1, 3}, {3, 1}}) EXPECT_EQ(run.Cells(c, r).Potential, diagonal / 4);
  EXPECT_NEAR(NarrowToDouble(run.Cells(2, 2).Potential), 0.75, 1e-15);
  EXPECT_EQ(run.Cells(0, 0).Potential, 0);
  EXPECT_EQ(run.Cells(4, 2).Potential, 0);
}

TEST_F(DiffusionTest, TheHotCellLosesWhatTheSumOfItsEightTermsGives) {
  TSimulation& run = HotCell(5, 5, 2, 2);
  run.DiffuseOnce();
  const TExtended w = TExtended(1) / 6, d = TExtended(1) / 12;
  TExtended delta = 0;
  for (TExtended weight : {w, w, w, w, d, d, d, d}) delta = (0 - TExtended(1)) * weight + delta;
  EXPECT_EQ(run.Cells(2, 2).Potential, TExtended(0.25) * delta + 1);
}

// From random potentials the order of the terms shows in the rounding:
// every cell, on an edge, in a corner or inside, on lattices two cells
// wide or high (one neighbour on both sides), and however the rows are
// split between threads, adds its neighbours in the one fixed order.
TEST_F(DiffusionTest, EveryCellAddsItsNeighboursInTheFixedOrder) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> draw(-1, 1);
  for (auto [columns, rows] : {std::pair{3, 3}, {4, 3}, {5, 7}, {8, 6}, {2, 5}, {5, 2}, {2, 2}}) {
    for (int threads : {1, 3}) {
      TSimulation& run = Run(columns, rows);
      run.SetThreads(threads, threads, TSplitting::Always);
      for (TCell& cell : run.Lattice().CellList()) cell.Potential = draw(random) / TExtended(3);  // all 64 bits used
      std::vector<TExtended> before;
      for (const TCell& cell : run.Lattice().CellList()) before.push_back(cell.Potential);
      run.DiffuseOnce();
      TLattice& lattice = run.Lattice();
      for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
          const TExtended own = before[lattice.Index(c, r)];
          TExtended delta = 0;
          for (int k = 0; k < 8; ++k) {
            const std::int32_t nc = (c + NeighbourOffsets[k].Column + columns) % columns;
            const std::int32_t nr = (r + NeighbourOffsets[k].Row + rows) % rows;
            delta = (before[lattice.Index(nc, nr)] - own) * (k < 4 ? TExtended(1) / 6 : TExtended(1) / 12) + delta;
          }
          EXPECT_EQ(lattice.DiffusionDelta(c, r), delta) << columns << "x" << rows << " (" << c << ", " << r << ")";
          EXPECT_EQ(run.Cells(c, r).Potential, TExtended(0.25) * delta + own);
        }
      }
    }
  }
}

TEST_F(DiffusionTest, EqualPotentialsStayExactlyAsTheyAre) {
  TSimulation& run = Run(7, 4);
  SetPotentials(Decimal("0.3"));
  run.DiffuseOnce();
  for (const TCell& cell : run.Lattice().CellList()) EXPECT_EQ(cell.Potential, Decimal("0.3"));
}

TEST_F(DiffusionTest, HeatCrossesTheEdgesOfTheLattice) {
  TSimulation& run = HotCell(101, 101, 0, 0);
  run.DiffuseOnce();
  const TExtended orthogonal = run.Cells(0, 1).Potential;
  const TExtended diagonal = run.Cells(1, 1).Potential;
  EXPECT_GT(diagonal, 0);
  EXPECT_EQ(run.Cells(100, 0).Potential, orthogonal);
  EXPECT_EQ(run.Cells(0, 100).Potential, orthogonal);
  EXPECT_EQ(run.Cells(100, 100).Potential, diagonal);
  EXPECT_EQ(run.Cells(100, 1).Potential, diagonal);
  EXPECT_EQ(run.Cells(2, 0).Potential, 0);
  EXPECT_EQ(run.Cells(99, 99).Potential, 0);
}

TEST_F(DiffusionTest, OnOneRowTheSelfNeighboursAreSkippedAndDiagonalsCountTwice) {
  TSimulation& run = HotCell(5, 1, 2, 0);
  run.DiffuseOnce();
  const TExtended w = TExtended(1) / 6, d = TExtended(1) / 12;
  // Seen from the right neighbour: the hot cell once orthogonally, twice diagonally.
  const TExtended share = (TExtended(1) * d) + ((TExtended(1) * d) + (TExtended(1) * w + 0));
  EXPECT_EQ(run.Cells(3, 0).Potential, TExtended(0.25) * share);
  EXPECT_EQ(run.Cells(1, 0).Potential, TExtended(0.25) * share);
  EXPECT_EQ(run.Cells(0, 0).Potential, 0);
  EXPECT_NEAR(NarrowToDouble(Sum(run)), 1.0, 1e-18);
}

TEST_F(DiffusionTest, OnOneCellNothingMoves) {
  TSimulation& run = HotCell(1, 1, 0, 0);
  run.DiffuseOnce();
  EXPECT_EQ(run.Cells(0, 0).Potential, 1);
  EXPECT_EQ(run.Lattice().DiffusionDeltaList()[0], 0);
}

TEST_F(DiffusionTest, OnTwoColumnsBothSideNeighboursAreTheSameCellAndBothCount) {
  TSimulation& run = HotCell(2, 3, 0, 1);
  run.DiffuseOnce();
  // (1, 1) sees the hot cell as its left and right neighbour: 2/6, four diagonals: 4/12.
  EXPECT_NEAR(NarrowToDouble(run.Cells(1, 1).Potential), 0.25 * (2.0 / 6 + 0.0), 1e-18);
  EXPECT_NEAR(NarrowToDouble(run.Cells(1, 0).Potential), 0.25 * (2.0 / 12), 1e-18);
  EXPECT_NEAR(NarrowToDouble(Sum(run)), 1.0, 1e-18);
}

TEST_F(DiffusionTest, KeepsTheSumOfAllPotentialsUpToRounding) {
  TSimulation& run = Run(31, 17);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> potential(-1, 3);
  for (TCell& cell : run.Lattice().CellList()) cell.Potential = potential(random);
  const TExtended before = Sum(run);
  for (int i = 0; i < 50; ++i) run.DiffuseOnce();
  EXPECT_NEAR(NarrowToDouble(Sum(run) - before), 0.0, 1e-14);
}

TEST_F(DiffusionTest, OverflowStopsAtTheCellKeepingWhatCameBefore) {
  TSimulation& run = Run(5, 5);
  SetPotentials(0);
  run.Cells(2, 2).Potential = MaxFinite() * TExtended(0.75);
  run.Cells(2, 3).Potential = -MaxFinite() * TExtended(0.75);  // the first neighbour of (2, 2)
  TLattice& lattice = run.Lattice();
  lattice.DiffusionDelta(3, 3) = 42;
  try {
    run.DiffuseOnce();
    FAIL() << "no overflow";
  } catch (const EOverflow& error) {
    EXPECT_STREQ(error.what(), "Floating point overflow");
  }
  EXPECT_NE(lattice.DiffusionDelta(1, 1), 0);   // cells before it have their deltas
  EXPECT_EQ(lattice.DiffusionDelta(2, 2), 0);   // the very first term overflowed
  EXPECT_EQ(lattice.DiffusionDelta(3, 3), 42);  // cells after it are not reached
  EXPECT_EQ(run.Cells(1, 1).Potential, 0);      // no potential has moved
}

TEST_F(DiffusionTest, OverflowInTheSecondPassKeepsTheCellsAlreadyUpdated) {
  Parameters.SetText(TField::Diffusion, "1E308");
  Parameters.SetText(TField::Iterations, "2");
  TSimulation& run = Run(3, 1);
  SetPotentials(0);
  run.Cells(2, 0).Potential = Decimal("1e4900");
  EXPECT_THROW(run.DiffuseOnce(), EOverflow);
  EXPECT_EQ(run.Cells(0, 0).Potential, TExtended(0));  // gains 1e4900 * ~1/3 * 1e308: the first to overflow
  EXPECT_EQ(run.Cells(2, 0).Potential, Decimal("1e4900"));
}


// A step diffuses all its sub-steps at once, the potentials kept aside in
// between: that must leave what as many single sub-steps leave, also when
// a sub-step in the middle or the last one overflows in either pass.
struct TSubStepCase {
  const char* Name;
  const char* Iterations;  // the sub-steps are one fewer
  const char* DiffusionConst;
  std::function<void(TSimulation&)> Prepare;
  int FailingSubStep;  // 0: none fails
};

void PrintTo(const TSubStepCase& test, std::ostream* out) { *out << test.Name; }

class SubStepsTest : public ::testing::TestWithParam<TSubStepCase> {};

TEST_P(SubStepsTest, AtOnceLeaveWhatOneByOneLeave) {
  const TSubStepCase& test = GetParam();
  const auto texts = [&](TRecordingParameters& parameters) {
    parameters.SetText(TField::Iterations, test.Iterations);
    parameters.SetText(TField::Diffusion, test.DiffusionConst);
  };
  for (int threads : {1, 2}) {
    int started = 0;
    const TOutcome oneByOne = Outcome(
        20, 20, texts,
        [&](TSimulation& run) {
          test.Prepare(run);
          for (std::int32_t n = 0; n < run.DiffusionSteps; ++n, ++started) run.DiffuseOnce();
        },
        threads);
    const TOutcome atOnce = Outcome(
        20, 20, texts,
        [&](TSimulation& run) {
          test.Prepare(run);
          run.Diffuse();
        },
        threads);
    EXPECT_TRUE(atOnce == oneByOne) << threads << " threads";
    if (test.FailingSubStep == 0) {
      EXPECT_EQ(oneByOne.Error, "");
    } else {
      EXPECT_EQ(started + 1, test.FailingSubStep);
      EXPECT_EQ(oneByOne.Error, "Floating point overflow");
    }
  }
}

// With the factor -1, two neighbours of opposite signs grow apart until
// their difference overflows in the first pass; a lone cell doubles until
// its new potential overflows in the second.
void OppositeNeighbours(TSimulation& run) {
  Put(run, {105}, MaxFinite() * Decimal("0.3"));
  Put(run, {125}, -MaxFinite() * Decimal("0.3"));
}
void LoneCell(TSimulation& run) { Put(run, {105}, MaxFinite() * Decimal("0.3")); }

const TSubStepCase SubStepCases[] = {
    {"AGrownCrystal", "5", "1", [](TSimulation& run) { Steps(run, 30); }, 0},
    {"FirstPassOfAMiddleSubStep", "4", "-3", OppositeNeighbours, 2},
    {"SecondPassOfAMiddleSubStep", "4", "-3", LoneCell, 2},
    {"FirstPassOfTheLastSubStep", "3", "-2", OppositeNeighbours, 2},
    {"SecondPassOfTheLastSubStep", "3", "-2", LoneCell, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, SubStepsTest, ::testing::ValuesIn(SubStepCases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
}  // namespace quarnel::testing
