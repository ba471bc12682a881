// The lattice: sizing, cells, neighbours, reset and seeding, drawing.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "model/errors.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

// Checks the lattice from its sizing to its pixels. TSizing drives the parameterised test, which
// gives SetUp a square panel in pixels and expects a cell count per side and a seed index. The
// other lattice tests take a run from ModelTest, which is sized in cells and starts with an empty
// chart record, so Chart.Requests holds just what the test itself caused. The CellDrawing tests
// need no run: they draw a single cell on a bare TLatticePicture.
struct TSizing {
  std::int32_t PanelSize;
  std::int32_t Cells;
  std::int32_t CentreSeed;
};

class LatticeSizing : public ModelTest, public ::testing::WithParamInterface<TSizing> {};

// Width / 4 and count / 2 both round half to even.
TEST_P(LatticeSizing, CountsAndCentreSeedRoundHalfToEven) {
  const TSizing sizing = GetParam();
  Simulation = std::make_unique<TSimulation>(Parameters, Chart, Seeds);
  // SetUp takes pixels, so this goes through the division by 4 that Run skips by passing cell
  // counts.
  Simulation->SetUp(sizing.PanelSize, sizing.PanelSize);
  ASSERT_EQ(Simulation->ColCount(), sizing.Cells);
  ASSERT_EQ(Simulation->RowCount(), sizing.Cells);
  for (std::int32_t r = 0; r < sizing.Cells; ++r) {
    for (std::int32_t c = 0; c < sizing.Cells; ++c) {
      const bool seed = c == sizing.CentreSeed && r == sizing.CentreSeed;
      EXPECT_EQ(Simulation->Cells(c, r).State(), seed ? 1 : 0) << c << "," << r;
    }
  }
}

// Ties go both ways: 402 / 4 = 100.5 gives 100 cells but 406 / 4 = 101.5 gives 102. For the seed,
// 5 / 2 = 2.5 gives 2, while 7 / 2 = 3.5 gives 4 and 1 / 2 = 0.5 gives 0.
INSTANTIATE_TEST_SUITE_P(Panels, LatticeSizing,
                         ::testing::Values(TSizing{404, 101, 50}, TSizing{402, 100, 50}, TSizing{406, 102, 51},
                                           TSizing{4, 1, 0}, TSizing{8, 2, 1}, TSizing{12, 3, 2},
                                           TSizing{20, 5, 2}, TSizing{28, 7, 4}));

TEST_F(ModelTest, CellsKnowTheirPlaceOnThePicture) {
  TSimulation& run = Run(7, 5);
  // The second pass looks at the same cells after 20 steps and a reset, neither of which may move
  // or resize them.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int32_t r = 0; r < 5; ++r) {
      for (std::int32_t c = 0; c < 7; ++c) {
        const TCell& cell = run.Cells(c, r);
        EXPECT_EQ(cell.PositionX(), c * 4 + 2);
        EXPECT_EQ(cell.PositionY(), r * 4 + 2);
        EXPECT_EQ(cell.Size(), 2);
        EXPECT_EQ(cell.FillColor(), 0);
      }
    }
    for (int i = 0; i < 20; ++i) run.Step();
    run.NewSetup();
  }
}

TEST_F(ModelTest, NeighboursComeInTheFixedOrderAndWrapAround) {
  TSimulation& run = Run();
  const TLattice& lattice = run.Lattice();
  // Pairs are column and row, the four edge neighbours first and then the diagonals. On 101 cells
  // a side, index 100 stands for -1 wrapped around. The position in the list matters as well as
  // the set of cells.
  const std::pair<int, int> expected[] = {{0, 1}, {0, 100}, {1, 0}, {100, 0}, {1, 1}, {1, 100}, {100, 100}, {100, 1}};
  const TNeighbours& neighbours = lattice.Neighbours(lattice.Index(0, 0));
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(static_cast<std::size_t>(neighbours[k]), lattice.Index(expected[k].first, expected[k].second)) << k;
  }
  // From the last corner the wrap goes the other way: entry 0 is one row on, 100 + 1 = 101, which
  // becomes row 0.
  const TNeighbours& far = lattice.Neighbours(lattice.Index(100, 100));
  EXPECT_EQ(static_cast<std::size_t>(far[0]), lattice.Index(100, 0));
  EXPECT_EQ(static_cast<std::size_t>(far[4]), lattice.Index(0, 0));
}

TEST_F(ModelTest, ResetLeavesOnlyTheSeedSolidAndDrawsIt) {
  TSimulation& run = Run();
  // Growth has to come first, or the checks for zero would pass on cells that were never changed.
  for (int i = 0; i < 60; ++i) run.Step();
  Parameters.SetChecked(TCheckBox::Aging, true);
  run.Step();  // gives every cell an age
  run.NewSetup();
  for (std::int32_t r = 0; r < 101; ++r) {
    for (std::int32_t c = 0; c < 101; ++c) {
      const TCell& cell = run.Cells(c, r);
      const bool seed = c == 50 && r == 50;
      ASSERT_EQ(cell.State(), seed ? 1 : 0);
      ASSERT_EQ(cell.Potential, TExtended(seed ? 1 : 0));
      ASSERT_EQ(cell.GrayLevel, seed ? 255 : 0);
      ASSERT_EQ(cell.BirthStep, 0);
      ASSERT_EQ(cell.Age, 0);
      ASSERT_EQ(run.Lattice().GrowthMarkList()[run.Lattice().Index(c, r)], 0);
    }
  }
  const TLatticePicture& picture = *run.Picture();
  ASSERT_EQ(picture.Width(), 404);
  for (std::int32_t y = 0; y < 404; ++y) {
    for (std::int32_t x = 0; x < 404; ++x) {
      // Cell 50 has its centre at 50 * 4 + 2 = 202 and covers two pixels before it to one after
      // it, 200 to 203.
      const bool seed = x >= 200 && x <= 203 && y >= 200 && y <= 203;
      ASSERT_EQ(picture.Gray(x, y), seed ? 255 : 0) << x << "," << y;
    }
  }
}

TEST_F(ModelTest, ResetAsksTheChartToClearThenSetsItsRangeFromTheDeathAge) {
  TSimulation& run = Run();
  run.Step();
  Parameters.SetText(TField::DeathAge, "250");
  Chart.Requests.clear();
  run.NewSetup();
  EXPECT_EQ(Chart.Requests, (std::vector<std::string>{"clear", "penmove 0 0", "xhigh 250"}));
  EXPECT_EQ(run.PrevPotentialSum, 0);
}

TEST_F(ModelTest, RandomSeedsPlaceOneToFourCellsThatVaryFromResetToReset) {
  Parameters.SetChecked(TCheckBox::RandomSeed, true);
  TSimulation& run = Run();
  // Each layout is a set of flat indices, so equal layouts fall together and the size counts the
  // different ones. A few repeats among the 20 resets are allowed.
  std::set<std::set<std::size_t>> layouts;
  for (int reset = 0; reset < 20; ++reset) {
    run.NewSetup();
    std::set<std::size_t> solid;
    const auto& cells = run.Lattice().CellList();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i].State() == 1) {
        solid.insert(i);
        EXPECT_EQ(cells[i].Potential, TExtended(1));
        EXPECT_EQ(cells[i].GrayLevel, 255);
      }
    }
    EXPECT_GE(solid.size(), 1u);
    EXPECT_LE(solid.size(), 4u);
    layouts.insert(solid);
  }
  EXPECT_GT(layouts.size(), 15u);
}

TEST_F(ModelTest, RandomSeedsOnAOneCellLatticeAllHitTheSameCell) {
  Parameters.SetChecked(TCheckBox::RandomSeed, true);
  TSimulation& run = Run(1, 1);
  EXPECT_EQ(run.Cells(0, 0).State(), 1);
  // Several seeds on one cell must leave a potential of 1, not a sum.
  EXPECT_EQ(run.Cells(0, 0).Potential, TExtended(1));
}

TEST_F(ModelTest, InvalidDeathAgeFailsTheResetAfterSeedingAndClearing) {
  TSimulation& run = Run();
  for (int i = 0; i < 30; ++i) run.Step();
  Parameters.SetText(TField::DeathAge, "5x");
  Chart.Requests.clear();
  EXPECT_THROW(run.NewSetup(), EConvertError);
  // The missing "xhigh" request shows that the death age is read after the chart is cleared and
  // before its range is set.
  EXPECT_EQ(Chart.Requests, (std::vector<std::string>{"clear", "penmove 0 0"}));
  EXPECT_EQ(run.Cells(50, 50).State(), 1);
  EXPECT_EQ(run.Cells(50, 51).State(), 0);
  // Row 206 lies in cell (50, 51), which covers rows 204 to 207, so the picture too was redrawn
  // before the failure.
  EXPECT_EQ(run.Picture()->Gray(202, 206), 0);
  EXPECT_EQ(run.StepCount, 0);
}

TEST(CellDrawing, UsesTheLowEightBitsOfTheGrayLevel) {
  // Levels wrap and do not saturate: 300 - 256 = 44, 510 - 256 = 254, and -1 has all low bits set,
  // which is 255.
  const std::pair<std::int32_t, std::uint8_t> cases[] = {{0, 0}, {255, 255}, {256, 0}, {300, 44}, {-1, 255}, {510, 254}};
  for (const auto& [level, gray] : cases) {
    TLatticePicture picture(12, 12);
    TCell cell(6, 6, 2, 0);
    cell.GrayLevel = level;
    cell.Draw(picture);
    for (std::int32_t y = 0; y < 12; ++y) {
      for (std::int32_t x = 0; x < 12; ++x) {
        const bool inside = x >= 4 && x <= 7 && y >= 4 && y <= 7;
        ASSERT_EQ(picture.Gray(x, y), inside ? gray : 0) << level << " at " << x << "," << y;
      }
    }
  }
}

TEST(CellDrawing, IsClippedToThePicture) {
  TLatticePicture picture(402, 402);
  TCell cell(402, 402, 2, 0);  // the cell of column and row 100 on a 402-pixel panel
  cell.GrayLevel = 255;
  cell.Draw(picture);
  // The cell would cover 400 to 403, but the last pixel is 401; the part inside must still be
  // drawn.
  EXPECT_EQ(picture.Gray(400, 400), 255);
  EXPECT_EQ(picture.Gray(401, 401), 255);
  EXPECT_EQ(picture.Gray(399, 399), 0);
}

}  // namespace
}  // namespace quarnel::testing
