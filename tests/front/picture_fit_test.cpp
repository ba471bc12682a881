// The lattice picture in the page's panel: whole, as large as it fits,
// with crisp cells.
#include <gtest/gtest.h>

#include "front/picture_fit.h"

namespace quarnel {
namespace {

// A whole scale may pass the inside by 4 pixels: one cell, 4 pixels wide, is enlarged 101 times to
// 404, while 51 cells, 204 wide, keep their size because twice would be 408. A picture too large
// even unscaled shrinks until its longer side equals the inside: 1200 x 800 becomes 400 x 800/3.
TEST(PictureFit, TheLargestWholeScaleOrDownToTheInside) {
  struct TCase {
    const char* Name;
    std::int32_t Columns, Rows;
    // Ratio is the device pixels to a page pixel; in these cases it changes only the smoothing:
    // 1000 cells across 400 device pixels are smoothed, across 400 x 3 = 1200 they are not.
    double Inside, Ratio;
    TPictureFit Fit;
  };
  // The page's panel has a 400 x 400 inside; a phone's is the screen's width.
  const TCase cases[] = {
      {"the window's lattice, as the window shows it", 101, 101, 400, 1, {404, 404, false}},
      {"the same on a screen of two device pixels a pixel", 101, 101, 400, 2, {404, 404, false}},
      {"one cell less", 100, 100, 400, 1, {400, 400, false}},
      {"half as many cells: twice as large", 50, 50, 400, 1, {400, 400, false}},
      {"a few cells", 21, 21, 400, 1, {336, 336, false}},
      {"a single cell", 1, 1, 400, 1, {404, 404, false}},
      {"one too many for twice", 51, 51, 400, 1, {204, 204, false}},
      {"a study's lattice: down to the inside", 201, 201, 400, 1, {400, 400, false}},
      {"tall", 60, 150, 400, 1, {160, 400, false}},
      {"wide", 150, 60, 400, 1, {400, 160, false}},
      {"wide and a little tall", 300, 200, 400, 1, {400, 800.0 / 3, false}},
      {"a cell a device pixel", 400, 400, 400, 1, {400, 400, false}},
      {"fewer device pixels than cells: smoothed", 1000, 1000, 400, 1, {400, 400, true}},
      {"crisp again with more device pixels", 1000, 1000, 400, 3, {400, 400, false}},
      {"the window's lattice on a phone fills its panel", 101, 101, 370, 1, {370, 370, false}},
  };
  for (const TCase& c : cases) {
    const TPictureFit fit = FitPicture(c.Columns * 4, c.Rows * 4, c.Inside, c.Inside, c.Ratio);
    EXPECT_EQ(fit.Width, c.Fit.Width) << c.Name;
    EXPECT_EQ(fit.Height, c.Fit.Height) << c.Name;
    EXPECT_EQ(fit.Smooth, c.Fit.Smooth) << c.Name;
  }
}

TEST(PictureFit, APanelNotLaidOutLeavesThePictureAsItIs) {
  // Scaled down to an inside of 0 the picture would vanish, so its own size comes back.
  const TPictureFit fit = FitPicture(804, 600, 0, 0, 1);
  EXPECT_EQ(fit.Width, 804);
  EXPECT_EQ(fit.Height, 600);
  EXPECT_FALSE(fit.Smooth);
}

}  // namespace
}  // namespace quarnel
