// The crystal's measures, on shapes whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "model/crystal_measures.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

using TShape = std::function<bool(std::int32_t, std::int32_t)>;

TSolidCells Cells(std::int32_t columns, std::int32_t rows, const TShape& solid) {
  TSolidCells cells{columns, rows, {}};
  for (std::int32_t row = 0; row < rows; ++row) {
    for (std::int32_t column = 0; column < columns; ++column) cells.Solid.push_back(solid(column, row));
  }
  return cells;
}

// Whether the cell at (column, row) of a fractal of side 3^5, placed one
// cell from the mask's corner, is solid: every 3 x 3 at every level without
// its middle (carpet) or its corners (Vicsek).
constexpr std::int32_t FractalSide = 243;
// Keep is a template argument, so Fractal<CarpetDigits> is itself a plain function of (column,
// row) and can stand as a case's TShape.
template <bool Keep(std::int32_t, std::int32_t)>
bool Fractal(std::int32_t column, std::int32_t row) {
  // The decrements take off the one-cell margin: mask column 0 becomes -1 and 244 becomes 243,
  // both outside the fractal.
  if (--column < 0 || --row < 0 || column >= FractalSide || row >= FractalSide) return false;
  // Each pass looks at one base-3 digit of both coordinates, the finest level first; five digits
  // cover 0 to 242. For the carpet, mask cell (6, 5) becomes (5, 4): its digits (2, 1) pass, then
  // (1, 1) is the middle of the next level, so the cell is melt.
  for (int level = 0; level < 5; ++level, column /= 3, row /= 3) {
    if (!Keep(column % 3, row % 3)) return false;
  }
  return true;
}
// Keeps 8 of the 9 digit pairs, so the side grows 3 times while the cells grow 8 times: hence the
// expected log 8 / log 3, about 1.89.
bool CarpetDigits(std::int32_t c, std::int32_t r) { return c != 1 || r != 1; }
// Keeps 5 of the 9 pairs, which gives log 5 / log 3, about 1.46.
bool VicsekDigits(std::int32_t c, std::int32_t r) { return c == 1 || r == 1; }

struct TExpect {
  std::optional<double> Value;  // nothing: undefined
  double Within;
};

// An ASSERT in a helper returns from the helper alone, so the caller goes on to its other
// measures. Checking first that both sides agree on being defined means *expected.Value is read
// only when it exists. A Within of 0 asks for the exact value.
void ExpectNear(const std::optional<double>& value, const TExpect& expected, const char* what) {
  ASSERT_EQ(value.has_value(), expected.Value.has_value()) << what;
  if (value) {
    EXPECT_NEAR(*value, *expected.Value, expected.Within) << what;
  }
}

TEST(CrystalMeasures, KnownShapes) {
  const std::int32_t side = FractalSide + 2;
  struct TCase {
    const char* Name;
    std::int32_t Columns, Rows;
    TShape Solid;
    TCellPlace Origin;
    TExpect MassDimension, Anisotropy, TiledBoxDimension;
    std::int64_t Tips;
  };
  const TCase cases[] = {
      {"filled disc", 161, 161, [](std::int32_t c, std::int32_t r) { return (c - 80) * (c - 80) + (r - 80) * (r - 80) <= 3600; },
       {80, 80}, {2, 0.05}, {0, 1e-9}, {2, 0.1}, 0},
      {"straight line", 1201, 3, [](std::int32_t c, std::int32_t r) { return r == 1 && c >= 100 && c <= 1100; },
       {600, 1}, {1, 0.05}, {1, 0}, {1, 0.01}, 2},
      {"plus sign", 41, 41, [](std::int32_t c, std::int32_t r) { return (c == 20 && r >= 5 && r <= 35) || (r == 20 && c >= 5 && c <= 35); },
       {20, 20}, {1, 0.15}, {0, 1e-9}, {1, 0.1}, 4},
      // From its corner: its centre is the largest hole.
      {"Sierpinski carpet", side, side, Fractal<CarpetDigits>, {1, 1}, {std::log(8) / std::log(3), 0.15}, {0, 1e-9},
       {std::log(8) / std::log(3), 0.05}, 0},
      {"Vicsek fractal", side, side, Fractal<VicsekDigits>, {122, 122}, {std::log(5) / std::log(3), 0.05}, {0, 1e-9},
       {std::log(5) / std::log(3), 0.05}, 0},  // an arm's end touches the arms beside it diagonally
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCrystalMeasures m = MeasureCrystal(Cells(c.Columns, c.Rows, c.Solid).Mask(), c.Origin);
    ExpectNear(m.MassDimension, c.MassDimension, "mass dimension");
    ExpectNear(m.Anisotropy, c.Anisotropy, "anisotropy");
    ExpectNear(m.TiledBoxDimension, c.TiledBoxDimension, "tiled box dimension");
    EXPECT_EQ(m.Tips, c.Tips);
    ASSERT_TRUE(m.MassDimensionR2 && m.MassDimensionFrom && m.MassDimensionTo);
    EXPECT_GT(*m.MassDimensionR2, 0.9);
    EXPECT_EQ(*m.MassDimensionFrom, 2);
    EXPECT_LE(*m.MassDimensionTo, *m.Extent / 2);
    EXPECT_FALSE(m.TouchesEdge);
  }
}

TEST(CrystalMeasures, SizesOfASquare) {
  // A 5 x 5 square centred on its origin: the perimeter's 16 cells and 20
  // edges, the gyration radius sqrt(2 * 2), the corner at sqrt(8).
  const TCrystalMeasures m =
      MeasureCrystal(Cells(11, 11, [](std::int32_t c, std::int32_t r) { return c >= 3 && c <= 7 && r >= 3 && r <= 7; }).Mask(), {5, 5});
  EXPECT_EQ(m.SolidCells, 25);
  EXPECT_EQ(m.Perimeter, 16);
  EXPECT_EQ(m.PerimeterEdges, 20);
  EXPECT_DOUBLE_EQ(*m.GyrationRadius, 2);
  EXPECT_DOUBLE_EQ(*m.Extent, std::sqrt(8.0));
  EXPECT_EQ(m.Tips, 0);
}

TEST(CrystalMeasures, WhatIsUndefinedIsEmpty) {
  const TCrystalMeasures empty = MeasureCrystal(Cells(64, 64, [](std::int32_t, std::int32_t) { return false; }).Mask(), {32, 32});
  const TCrystalMeasures one = MeasureCrystal(Cells(64, 64, [](std::int32_t c, std::int32_t r) { return c == 32 && r == 32; }).Mask(), {32, 32});
  // Each value as a short text: "-" where undefined.
  const auto shown = [](const TCrystalMeasures& m) {
    std::vector<std::string> texts;
    for (const TMeasureValue& value : MeasureValues(m)) {
      if (const auto* count = std::get_if<std::int64_t>(&value)) texts.push_back(std::to_string(*count));
      if (const auto* real = std::get_if<std::optional<double>>(&value)) texts.push_back(*real ? std::to_string(**real) : "-");
      if (const auto* flag = std::get_if<bool>(&value)) texts.push_back(*flag ? "1" : "0");
    }
    return texts;
  };
  EXPECT_EQ(shown(empty), (std::vector<std::string>{"0", "0", "0", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-",
                                                    "-", "0", "0", "-", "-", "-", "-", "-", "-", "-"}));
  // The seed alone reaches nowhere and has no angle.
  EXPECT_EQ(shown(one), (std::vector<std::string>{"1", "1", "4", "0.000000", "-", "0.000000", "-", "-", "-", "-",
                                                  "0.000000", "1.000000", "-", "-", "0", "0", "0.000000", "-", "-",
                                                  "0.000000", "0.000000", "0.000000", "0.000000"}));
}

TEST(CrystalMeasures, TheCornerBoxCountAsTheSummariesHaveHadIt) {
  struct TCase {
    const char* Name;
    std::int32_t Columns, Rows;
    TShape Solid;
    double Dimension;
  };
  const TCase cases[] = {
      {"full lattice", 64, 64, [](std::int32_t, std::int32_t) { return true; }, 2},
      {"straight line", 64, 64, [](std::int32_t, std::int32_t row) { return row == 17; }, 1},
      {"diagonal line", 64, 64, [](std::int32_t column, std::int32_t row) { return column == row; }, 1},
      {"single cell", 64, 64, [](std::int32_t column, std::int32_t row) { return column == 5 && row == 40; }, 0},
      {"single cell on a lattice of another size", 101, 37,
       [](std::int32_t column, std::int32_t row) { return column == 100 && row == 36; }, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_NEAR(*MeasureCrystal(Cells(c.Columns, c.Rows, c.Solid).Mask(), {0, 0}).BoxDimension, c.Dimension, 1e-12) << c.Name;
  }
  // Boxes cut off at the edge count whole: a full 101 x 101 lattice gives
  // about 1.87, where the tiled count gives 2.
  const TCrystalMeasures full = MeasureCrystal(Cells(101, 101, [](std::int32_t, std::int32_t) { return true; }).Mask(), {50, 50});
  EXPECT_GT(*full.BoxDimension, 1.8);
  EXPECT_LT(*full.BoxDimension, 2.0);
  EXPECT_DOUBLE_EQ(*full.TiledBoxDimension, 2);
  EXPECT_TRUE(full.TouchesEdge);
  EXPECT_FALSE(MeasureCrystal(Cells(1, 50, [](std::int32_t, std::int32_t) { return true; }).Mask(), {0, 0}).BoxDimension);
}

TEST(CrystalMeasures, NeighboursAcrossTheEdgeAreTheOtherSides) {
  struct TCase {
    const char* Name;
    TShape Solid;
    std::int64_t Perimeter, Tips;
  };
  const TCase cases[] = {
      {"a 3 x 3 block: all but its centre touch the melt", [](std::int32_t c, std::int32_t r) { return c >= 3 && c <= 5 && r >= 3 && r <= 5; }, 8, 0},
      {"a diagonal pair: each the other's one neighbour", [](std::int32_t c, std::int32_t r) { return c == r && c < 2; }, 2, 2},
      {"rows 0 and 8 wrap onto each other", [](std::int32_t, std::int32_t r) { return r == 0 || r == 8; }, 18, 0},
      {"everything", [](std::int32_t, std::int32_t) { return true; }, 0, 0},
      {"a pair across the edge", [](std::int32_t c, std::int32_t r) { return r == 4 && (c == 0 || c == 8); }, 2, 2},
  };
  for (const TCase& c : cases) {
    const TCrystalMeasures m = MeasureCrystal(Cells(9, 9, c.Solid).Mask(), {4, 4});
    EXPECT_EQ(m.Perimeter, c.Perimeter) << c.Name;
    EXPECT_EQ(m.Tips, c.Tips) << c.Name;
  }
}

TEST(CrystalMeasures, FourfoldAnisotropyOfKnownShapes) {
  const auto square = [](std::int64_t c) { return c * c; };
  struct TCase {
    const char* Name;
    TShape Solid;
    double Value, Within;
  };
  const TCase cases[] = {
      {"filled disc", [&](std::int32_t c, std::int32_t r) { return square(c - 80) + square(r - 80) <= 3600; }, 0, 0.005},
      {"cross along the axes", [](std::int32_t c, std::int32_t r) { return (c == 80) != (r == 80) && c > 20 && c < 140 && r > 20 && r < 140; }, 1, 0},
      {"cross along the diagonals", [](std::int32_t c, std::int32_t r) { return (c - 80 == r - 80 || c - 80 == 80 - r) && c > 20 && c < 140; }, -1, 0},
      // Its corners lie along the diagonals: the mean of cos 4 theta over a
      // square is 3 - pi; over a diamond pi - 3.
      {"square", [](std::int32_t c, std::int32_t r) { return c >= 40 && c <= 120 && r >= 40 && r <= 120; }, 3 - M_PI, 0.001},
      {"diamond", [](std::int32_t c, std::int32_t r) { return std::abs(c - 80) + std::abs(r - 80) <= 40; }, M_PI - 3, 0.002},
      {"the arms of a thick cross", [](std::int32_t c, std::int32_t r) { return (std::abs(c - 80) <= 3 || std::abs(r - 80) <= 3) && c > 20 && c < 140 && r > 20 && r < 140; }, 0.856, 0.001},
  };
  for (const TCase& c : cases) {
    const TCrystalMeasures m = MeasureCrystal(Cells(161, 161, c.Solid).Mask(), {80, 80});
    ASSERT_TRUE(m.FourfoldAnisotropy) << c.Name;
    EXPECT_NEAR(*m.FourfoldAnisotropy, c.Value, c.Within) << c.Name;
  }
  // The gyration anisotropy cannot tell the cross from the disc.
  EXPECT_NEAR(*MeasureCrystal(Cells(161, 161, cases[1].Solid).Mask(), {80, 80}).Anisotropy, 0, 1e-9);
  // Turned by a quarter or mirrored, the same value (summed in another order).
  const TShape arms = [](std::int32_t c, std::int32_t r) { return (c == 30 && r > 12) || (r == 30 && c > 5 && c < 50) || (c + r == 60 && c < 45); };
  const double value = *MeasureCrystal(Cells(61, 61, arms).Mask(), {30, 30}).FourfoldAnisotropy;
  EXPECT_DOUBLE_EQ(*MeasureCrystal(Cells(61, 61, [&](std::int32_t c, std::int32_t r) { return arms(r, 60 - c); }).Mask(), {30, 30}).FourfoldAnisotropy, value);
  EXPECT_DOUBLE_EQ(*MeasureCrystal(Cells(61, 61, [&](std::int32_t c, std::int32_t r) { return arms(60 - c, r); }).Mask(), {30, 30}).FourfoldAnisotropy, value);
}

TEST(CrystalMeasures, TipsReachAlongEachAxis) {
  struct TCase {
    const char* Name;
    TShape Solid;
    TCellPlace Origin;
    double East, West, North, South;
  };
  const TCase cases[] = {
      // Arms of 9, 5, 3 and 7 cells from the origin (north is row 0's way).
      {"a lopsided cross", [](std::int32_t c, std::int32_t r) { return (r == 20 && c >= 15 && c <= 29) || (c == 20 && r >= 17 && r <= 27); },
       {20, 20}, 9, 5, 3, 7},
      // The farthest cell that way, wherever it lies across.
      {"an arm off the axis", [](std::int32_t c, std::int32_t r) { return (r == 20 && c >= 18 && c <= 22) || (r == 12 && c >= 22 && c <= 33); },
       {20, 20}, 13, 2, 8, 0},
      // A crystal wholly west of the origin reaches east less than nothing.
      {"beside the origin", [](std::int32_t c, std::int32_t r) { return r == 20 && c >= 5 && c <= 10; }, {20, 20}, -10, 15, 0, 0},
      // Across the edge the reach stops at the edge: the wrapped crystal
      // lies on both sides.
      {"across the edge", [](std::int32_t c, std::int32_t r) { return r == 20 && (c >= 35 || c <= 3); }, {38, 20}, 2, 38, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSolidCells cells = Cells(41, 41, c.Solid);
    const TCrystalMeasures m = MeasureCrystal(cells.Mask(), c.Origin);
    EXPECT_EQ(*m.TipReachEast, c.East);
    EXPECT_EQ(*m.TipReachWest, c.West);
    EXPECT_EQ(*m.TipReachNorth, c.North);
    EXPECT_EQ(*m.TipReachSouth, c.South);
    EXPECT_EQ(*m.TipReach, (c.East + c.West + c.North + c.South) / 4);
    EXPECT_FALSE(m.TipVelocity);  // a mask alone has no history
    const TTipReach alone = TipReachOf(cells.Mask(), c.Origin);
    EXPECT_EQ(alone.Reach, m.TipReach);
    EXPECT_EQ(alone.TouchesEdge, m.TouchesEdge);
    EXPECT_EQ(alone.SolidCells, m.SolidCells);
  }
}

// Adds nothing to ModelTest but gives the test below a suite name of its own.
class CrystalOfARun : public ModelTest {};

TEST_F(CrystalOfARun, IsMeasuredFromTheSeedsCell) {
  TSimulation& run = Run(31, 23);
  const auto [column, row] = TSimulation::CentreCell(31, 23);
  EXPECT_EQ(run.Cells(column, row).State(), 1);
  const TCrystalMeasures m = MeasureCrystal(run);
  EXPECT_EQ(m.SolidCells, 1);
  EXPECT_EQ(*m.Extent, 0);
  // The tips followed straight from the lattice, as the measures have them.
  for (int k = 0; k < 40; ++k) {
    run.Step();
    const TCrystalMeasures now = MeasureCrystal(run);
    const TTipReach reach = TipReachOf(run);
    EXPECT_EQ(reach.Reach, now.TipReach);
    EXPECT_EQ(reach.TouchesEdge, now.TouchesEdge);
    EXPECT_EQ(reach.SolidCells, now.SolidCells);
  }
  EXPECT_TRUE(MeasureCrystal(run).TouchesEdge);
}

}  // namespace
}  // namespace quarnel::testing
