// The crystal's perimeter and box-counting dimension, on shapes whose
// answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "model/crystal_shape.h"
#include "model_fixture.h"

namespace quarnel::testing {
namespace {

class CrystalShapeTest : public ModelTest {
 protected:
  // A lattice whose solid cells are those the shape names.
  TLattice& Shape(std::int32_t columns, std::int32_t rows, const std::function<bool(std::int32_t, std::int32_t)>& solid) {
    TSimulation& run = Run(columns, rows);
    for (std::int32_t row = 0; row < rows; ++row) {
      for (std::int32_t column = 0; column < columns; ++column) run.Cells(column, row).SetState(solid(column, row));
    }
    return run.Lattice();
  }
};

TEST_F(CrystalShapeTest, DimensionOfKnownShapes) {
  struct TCase {
    const char* Name;
    std::int32_t Columns, Rows;
    std::function<bool(std::int32_t, std::int32_t)> Solid;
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
    EXPECT_NEAR(BoxCountingDimension(Shape(c.Columns, c.Rows, c.Solid)), c.Dimension, 1e-12) << c.Name;
  }
  // Boxes cut off at the edge count whole: a full 101 × 101 lattice gives
  // about 1.87.
  const double full = BoxCountingDimension(Shape(101, 101, [](std::int32_t, std::int32_t) { return true; }));
  EXPECT_GT(full, 1.8);
  EXPECT_LT(full, 2.0);
}

TEST_F(CrystalShapeTest, DimensionIsUndefinedWithoutCrystalOrBoxSizes) {
  EXPECT_TRUE(std::isnan(BoxCountingDimension(Shape(64, 64, [](std::int32_t, std::int32_t) { return false; }))));
  EXPECT_TRUE(std::isnan(BoxCountingDimension(Shape(1, 50, [](std::int32_t, std::int32_t) { return true; }))));
}

TEST_F(CrystalShapeTest, PerimeterCountsSolidCellsTouchingTheMelt) {
  // A 3 × 3 block: all but its centre touch the melt.
  EXPECT_EQ(Perimeter(Shape(9, 9, [](std::int32_t c, std::int32_t r) { return c >= 3 && c <= 5 && r >= 3 && r <= 5; })),
            8);
  // A diagonal pair touches the melt on every side, and across the edge a
  // row wraps onto the other side.
  EXPECT_EQ(Perimeter(Shape(9, 9, [](std::int32_t c, std::int32_t r) { return c == r && c < 2; })), 2);
  EXPECT_EQ(Perimeter(Shape(9, 9, [](std::int32_t, std::int32_t r) { return r == 0 || r == 8; })), 18);
  EXPECT_EQ(Perimeter(Shape(9, 9, [](std::int32_t, std::int32_t) { return true; })), 0);
}

}  // namespace
}  // namespace quarnel::testing
