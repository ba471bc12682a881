/*
 * Checks the clipped line drawing on white images by comparing the set of changed pixels with the
 * expected one. Short lines with known pixels go through Draw, in both directions; the later tests
 * call DrawClippedLine themselves to check joined segments, the clip rectangle, extreme
 * coordinates and the pen. The tests share no image. Expected ends follow one rule: they round to
 * the nearest pixel, with halves going to the even one.
 */
#include "render/chart/image_line.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace quarnel {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

using Pixels = std::set<std::pair<int, int>>;

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

Pixels SetPixels(const QImage& image) {
  Pixels pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != kWhite) pixels.insert({x, y});
    }
  }
  return pixels;
}

Pixels Draw(double x0, double y0, double x1, double y1) {
  QImage image = Blank(20, 20);
  DrawClippedLine(image, image.rect(), x0, y0, x1, y1, kRed);
  return SetPixels(image);
}

struct LineCase {
  const char* name;
  double x0, y0, x1, y1;
  Pixels expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RasterLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(RasterLineTest, PixelsOfTheLineBothWays) {
  const LineCase& c = GetParam();
  EXPECT_EQ(Draw(c.x0, c.y0, c.x1, c.y1), c.expected);
  // Reversed, the same pixels: a segment looks the same whichever end the
  // caller gives first.
  EXPECT_EQ(Draw(c.x1, c.y1, c.x0, c.y0), c.expected);
}

// In Shallow the exact row is x/2: column 1 gives 0.5 and goes to row 1, column 3 gives 1.5 and
// goes to row 2. In Steep row 12 gives 5.5 and goes to column 6. The names become part of the test
// names, so they must stay free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, RasterLineTest,
    ::testing::Values(
        // Both end pixels belong to the line.
        LineCase{"Horizontal", 2, 3, 5, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        LineCase{"Vertical", 7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        LineCase{"Diagonal", 1, 1, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
        LineCase{"AntiDiagonal", 1, 3, 3, 1, {{1, 3}, {2, 2}, {3, 1}}},
        // Nearest pixel per column, exact halves going down the screen.
        LineCase{"Shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"Steep", 5, 10, 6, 14, {{5, 10}, {5, 11}, {6, 12}, {6, 13}, {6, 14}}},
        // Two ends in one pixel: that pixel alone.
        LineCase{"OnePixel", 4.2, 4.4, 3.6, 3.7, {{4, 4}}},
        // Ends round to the nearest pixel, halves to the even one.
        LineCase{"RoundedEnds", 1.5, 2.5, 4.5, 2.49, {{2, 2}, {3, 2}, {4, 2}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RasterLine, PolylineIsUnbrokenAndHitsEveryVertex) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> step(-6.0, 6.0);
  QImage image = Blank(200, 200);
  std::vector<QPoint> vertices;
  double x = 100;
  double y = 100;
  for (int i = 0; i < 300; ++i) {
    // Clamping keeps the vertices inside the 200 by 200 image, where the last pixel is 199;
    // otherwise clipping could drop some and the vertex check would fail.
    const double nx = std::clamp(x + step(random), 0.0, 199.0);
    const double ny = std::clamp(y + step(random), 0.0, 199.0);
    DrawClippedLine(image, image.rect(), x, y, nx, ny, kRed);
    vertices.emplace_back(static_cast<int>(std::nearbyint(nx)), static_cast<int>(std::nearbyint(ny)));
    x = nx;
    y = ny;
  }
  const Pixels pixels = SetPixels(image);
  for (const QPoint& v : vertices) EXPECT_TRUE(pixels.count({v.x(), v.y()})) << v.x() << "," << v.y();

  // All set pixels form one 8-connected piece.
  Pixels seen;
  std::vector<std::pair<int, int>> todo{*pixels.begin()};
  seen.insert(todo.front());
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const std::pair<int, int> n{px + dx, py + dy};
        // The insert succeeds once per pixel, so none is queued twice and the search ends. It
        // enters set pixels only, so equal counts at the end mean that the whole line was reached
        // from one pixel.
        if (pixels.count(n) && seen.insert(n).second) todo.push_back(n);
      }
    }
  }
  EXPECT_EQ(seen.size(), pixels.size());
}

TEST(RasterLine, ClippingCutsWithoutMovingThePixelsInside) {
  struct Segment {
    double x0, y0, x1, y1;
  };
  const QRect clip(500, 400, 100, 80);
  for (const Segment& s : {Segment{0, 1000, 1100, -120}, Segment{1190, 600, 10, 300}, Segment{520, 5, 580, 1195},
                           Segment{0, 0, 1199, 1000}, Segment{540.4, 300.2, 700.7, 900.9}}) {
    QImage whole = Blank(1200, 1200);
    DrawClippedLine(whole, whole.rect(), s.x0, s.y0, s.x1, s.y1, kRed);
    QImage clipped = Blank(1200, 1200);
    // The slope has to come from the full segment. A line recomputed from its rounded crossing
    // with the clip edge could shift by a pixel inside, so the expected set is the unclipped
    // drawing cut to the rectangle.
    DrawClippedLine(clipped, clip, s.x0, s.y0, s.x1, s.y1, kRed);

    Pixels expected;
    for (const auto& p : SetPixels(whole)) {
      if (clip.contains(p.first, p.second)) expected.insert(p);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(SetPixels(clipped), expected) << s.x0 << "," << s.y0 << " " << s.x1 << "," << s.y1;
  }
}

TEST(RasterLine, FarAndInfiniteEndsStayExact) {
  const double inf = std::numeric_limits<double>::infinity();
  const QRect clip(50, 20, 300, 261);
  auto pixels = [&](double x0, double y0, double x1, double y1) {
    QImage image = Blank(400, 320);
    DrawClippedLine(image, clip, x0, y0, x1, y1, kRed);
    return SetPixels(image);
  };
  Pixels row;
  Pixels column;
  Pixels diagonal;
  for (int x = 50; x <= 349; ++x) row.insert({x, 150});
  for (int y = 20; y <= 280; ++y) column.insert({200, y});
  for (int i = 50; i <= 280; ++i) diagonal.insert({i, i});

  EXPECT_EQ(pixels(-1e300, 150, 1e300, 150), row);
  EXPECT_EQ(pixels(inf, 150, -inf, 150), row);
  // The far end lies to the right, so the line covers column 100 up to the area's edge. The set is
  // ordered by column, which makes the tail of row from (100, 150) the columns 100 to 349.
  EXPECT_EQ(pixels(1e18, 150, 100, 150), (Pixels{row.lower_bound({100, 150}), row.end()}));
  EXPECT_EQ(pixels(200, -1e300, 200, 1e300), column);
  EXPECT_EQ(pixels(200, inf, 200, -inf), column);
  EXPECT_EQ(pixels(-1e9, -1e9, 1e9, 1e9), diagonal);
  // Lines that pass the area by, however long, and NaN draw nothing.
  EXPECT_TRUE(pixels(-1e300, 10, 1e300, 10).empty());
  EXPECT_TRUE(pixels(-1e300, -1e300, -1e300, 1e300).empty());
  EXPECT_TRUE(pixels(std::nan(""), 100, 200, 100).empty());
}

TEST(RasterLine, PenStyleAndWidth) {
  QImage dotted = Blank(20, 20);
  // The pattern is three pixels on and three off from the first end: 0 to 2 and 6 to 8 are set, 9
  // to 11 stay blank.
  DrawClippedLine(dotted, dotted.rect(), 0, 5, 11, 5, kRed, Qt::DotLine);
  EXPECT_EQ(SetPixels(dotted), (Pixels{{0, 5}, {1, 5}, {2, 5}, {6, 5}, {7, 5}, {8, 5}}));

  QImage none = Blank(20, 20);
  DrawClippedLine(none, none.rect(), 0, 5, 11, 5, kRed, Qt::NoPen);
  EXPECT_TRUE(SetPixels(none).empty());

  QImage wide = Blank(20, 20);
  // Width 3 covers rows 4 to 6 and adds a column at each end, 1 to 5 for a line from 2 to 4; the
  // clip rectangle ends at row 5.
  DrawClippedLine(wide, QRect(0, 0, 20, 6), 2, 5, 4, 5, kRed, Qt::SolidLine, 3);
  // Three rows thick, the one below cut off by the clip rectangle.
  EXPECT_EQ(SetPixels(wide), (Pixels{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
}

}  // namespace
}  // namespace quarnel
