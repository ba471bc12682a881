// The picture of the potential chart, checked pixel by pixel on the
// composed image; the chart is set up as the run's set-up asks for it.
#include "render/chart/chart_picture.h"
#include "render/chart_binding.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quarnel {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;

// The set-up: the first reset, then the start ranges.
std::unique_ptr<TChartPicture> StartChart() {
  // The chart lives on the heap and outlives the binding, which exists for these calls alone. The
  // pen move stays stored, so a chart from here starts with one element that leaves no mark; tests
  // that count elements must allow for it.
  auto chart = std::make_unique<TChartPicture>();
  TChartBinding binding(*chart);
  binding.ClearElements();
  binding.AddPenMove(0, 0);
  binding.SetHorizontalRangeHigh(500);
  binding.ShowStartRanges(500);
  return chart;
}

// Adds a red line and shows it.
void Draw(TChartPicture& chart, double x1, double y1, double x2, double y2) {
  // AddLine stores the line with the colour of that moment and does not repaint, so the colour has
  // to be set first and ShowElements has to follow.
  chart.SetDataColor(Qt::red);
  chart.AddLine(x1, y1, x2, y2);
  chart.ShowElements();
}

using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const QImage& image, QRgb color) {
  Pixels pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == color) pixels.insert({x, y});
    }
  }
  return pixels;
}

// The picture with the data area blotted out, to compare what lies around it.
QImage Surroundings(const TChartPicture& chart) {
  // The copy leaves the chart's own picture untouched. With the area in one colour, two such
  // pictures compare equal exactly when the pixels outside it agree, whatever was plotted inside.
  QImage result = chart.Image().copy();
  const QRect area = chart.DataArea();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) result.setPixel(x, y, 0xFF00FF00);
  }
  return result;
}

bool HasInk(const QImage& image, const QRect& rect, QRgb background) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (image.pixel(x, y) != background) return true;
    }
  }
  return false;
}

TEST(ChartPicture, InitialSettings) {
  TChartPicture chart;
  EXPECT_EQ(chart.Size(), QSize(369, 320));
  // Both corners belong to the area: 300 columns and 261 rows, so 299 and 260 steps from the first
  // pixel to the last. The rims left over are 19 columns on the right and 39 rows below.
  EXPECT_EQ(chart.DataArea(), QRect(QPoint(50, 20), QPoint(349, 280)));
  EXPECT_EQ(chart.Caption(), "entire potential");
  EXPECT_EQ(chart.WindColor(), QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(chart.ChartColor(), QColor(Qt::white));
  EXPECT_EQ(chart.ChartFrameColor(), QColor(Qt::black));
  EXPECT_EQ(chart.DataColor(), QColor(Qt::black));
  EXPECT_TRUE(chart.Scale1X().Visible());
  EXPECT_TRUE(chart.Scale1Y().Visible());
  EXPECT_TRUE(chart.Elements().empty());
  EXPECT_EQ(chart.Image().size(), QSize(369, 320));
}

// The frame is part of the data area, so the blank inside is 300 − 2 = 298 columns by 261 − 2 =
// 259 rows. The set-up calls alone have to leave a finished picture.
TEST(ChartPicture, FrameBackgroundAndAxes) {
  auto chart = StartChart();
  const QImage& picture = chart->Image();
  const QRgb wind = chart->WindColor().rgb();
  for (int x = 50; x <= 349; ++x) {
    EXPECT_EQ(picture.pixel(x, 20), kBlack) << x;
    EXPECT_EQ(picture.pixel(x, 280), kBlack) << x;
    EXPECT_EQ(picture.pixel(x, 19), wind) << x;
  }
  for (int y = 20; y <= 280; ++y) {
    EXPECT_EQ(picture.pixel(50, y), kBlack) << y;
    EXPECT_EQ(picture.pixel(349, y), kBlack) << y;
    EXPECT_EQ(picture.pixel(350, y), wind) << y;
  }
  // Only the pen move is stored: the inside is blank.
  EXPECT_EQ(PixelsOf(picture.copy(51, 21, 298, 259), kWhite).size(), 298u * 259u);
  // The axis lines run right outside the frame on the bottom and the left.
  for (int x = 49; x <= 349; ++x) EXPECT_EQ(picture.pixel(x, 281), kBlack) << x;
  for (int y = 20; y <= 281; ++y) EXPECT_EQ(picture.pixel(49, y), kBlack) << y;
  EXPECT_EQ(picture.pixel(355, 281), wind);
  EXPECT_EQ(picture.pixel(360, 100), wind);
  EXPECT_EQ(picture.pixel(100, 10), wind);
}

TEST(ChartPicture, TicksStandAtTheirValues) {
  auto chart = StartChart();
  const QImage& picture = chart->Image();
  const QRgb wind = chart->WindColor().rgb();

  // Labelled ticks: 0..500 along the bottom, 0..3000 along the left.
  EXPECT_EQ(chart->Scale1X().Ticks().labelled, (std::vector<double>{0, 100, 200, 300, 400, 500}));
  EXPECT_EQ(chart->Scale1Y().Ticks().labelled, (std::vector<double>{0, 1000, 2000, 3000}));
  // column = 50 + v·299/500, rounded: 100 gives 109.8 and so 110, 300 gives 229.4 and so 229. A
  // labelled tick is five pixels long, from row 282 right under the axis line to 286; row 287 must
  // be background again.
  for (int column : {50, 110, 170, 229, 289, 349}) {
    for (int y = 282; y <= 286; ++y) EXPECT_EQ(picture.pixel(column, y), kBlack) << column << "," << y;
    EXPECT_EQ(picture.pixel(column, 287), wind) << column;
    EXPECT_TRUE(HasInk(picture, QRect(column - 12, 289, 25, 15), wind)) << "label under " << column;
  }
  // row = 280 − v·260/3000, rounded: 1000 gives 193.3 and so 193, 2000 gives 106.7 and so 107.
  for (int row : {280, 193, 107, 20}) {
    for (int x = 44; x <= 48; ++x) EXPECT_EQ(picture.pixel(x, row), kBlack) << x << "," << row;
    EXPECT_EQ(picture.pixel(43, row), wind) << row;
    EXPECT_TRUE(HasInk(picture, QRect(0, row - 6, 42, 13), wind)) << "label left of " << row;
  }

  // Short ticks every 20 steps and every 200 units, two pixels long.
  const TScaleTicks x = chart->Scale1X().Ticks();
  const TScaleTicks y = chart->Scale1Y().Ticks();
  EXPECT_EQ(x.shortStep, 20);
  EXPECT_EQ(y.shortStep, 200);
  // Values with a labelled tick are left out of the short ones: 0 to 500 holds 26 multiples of 20
  // less 6 labelled, 0 to 3000 holds 16 multiples of 200 less 4 labelled.
  EXPECT_EQ(x.shortTicks.size(), 20u);
  EXPECT_EQ(y.shortTicks.size(), 12u);
  std::set<int> shortColumns;
  for (double v : x.shortTicks) shortColumns.insert(static_cast<int>(std::nearbyint(50 + v * 299 / 500)));
  // Row 283 is the last row a short tick reaches, so it shows ticks of both lengths, and row 284
  // tells them apart. The end columns 50 and 349 carry labelled ticks and are checked above.
  for (int column = 51; column < 349; ++column) {
    const bool tick = shortColumns.count(column) > 0;
    EXPECT_EQ(picture.pixel(column, 283) == kBlack, tick || column == 110 || column == 170 || column == 229 ||
                                                        column == 289)
        << column;
    if (tick) {
      EXPECT_EQ(picture.pixel(column, 284), wind) << column;
    }
  }
  EXPECT_EQ(picture.pixel(62, 283), kBlack);  // the tick at 20
  for (double v : y.shortTicks) {
    const int row = static_cast<int>(std::nearbyint(280 - v * 260 / 3000));
    EXPECT_EQ(picture.pixel(47, row), kBlack) << v;
    EXPECT_EQ(picture.pixel(46, row), wind) << v;
  }
}

TEST(ChartPicture, CaptionEndsAtTheRightEdgeOfTheDataArea) {
  auto chart = StartChart();
  const QRgb wind = chart->WindColor().rgb();
  const QImage& picture = chart->Image();
  // Right of the vertical scale's labels, above the data area.
  int rightmost = -1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 60; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != wind) {
        EXPECT_GE(y, 4) << "caption above its top row at " << x;
        rightmost = std::max(rightmost, x);
      }
    }
  }
  // The ten-column window leaves room for a blank the font may put after the last letter. With no
  // ink at all rightmost stays −1, so a missing caption fails the second check.
  EXPECT_LE(rightmost, 349);
  EXPECT_GE(rightmost, 340);
  EXPECT_FALSE(HasInk(picture, QRect(60, 0, 140, 20), wind)) << "caption is right-justified";

  chart->SetCaption(QString());
  EXPECT_FALSE(HasInk(chart->Image(), QRect(60, 0, 309, 20), wind));
}

struct PointCase {
  double x, y;
  int column, row;
};

TEST(ChartPicture, PointsLandWhereTheMappingPutsThem) {
  // column = 50 + x·299/500, row = 280 − y·260/3000, rounded.
  for (const PointCase& c : {PointCase{0, 0, 50, 280}, PointCase{500, 3000, 349, 20}, PointCase{100, 1500, 110, 150},
                             PointCase{1, 1, 51, 280}, PointCase{499, 2999, 348, 20},
                             PointCase{333, 1234, 249, 173},
                             // 199.5 and 273.5: halves go to the even pixel.
                             PointCase{250, 75, 200, 274}}) {
    // Each case gets a new chart, or the points of earlier cases would still be stored. For
    // example 333 gives 50 + 199.13, column 249, and 1234 gives 280 − 106.95, row 173.
    auto chart = StartChart();
    Draw(*chart, c.x, c.y, c.x, c.y);
    EXPECT_EQ(PixelsOf(chart->Image(), kRed), (Pixels{{c.column, c.row}})) << c.x << "," << c.y;
  }
}

TEST(ChartPicture, LineCoversItsColumnsAndNothingElse) {
  auto chart = StartChart();
  Draw(*chart, 100, 1500, 200, 1500);
  Pixels expected;
  for (int x = 110; x <= 170; ++x) expected.insert({x, 150});
  EXPECT_EQ(PixelsOf(chart->Image(), kRed), expected);

  // Corner to corner, over the frame at both ends.
  auto diagonal = StartChart();
  Draw(*diagonal, 0, 0, 500, 3000);
  EXPECT_EQ(diagonal->Image().pixel(50, 280), kRed);
  EXPECT_EQ(diagonal->Image().pixel(349, 20), kRed);
}

TEST(ChartPicture, EveryPartOutsideTheDataAreaIsCutOff) {
  struct Cut {
    const char* what;
    double xHigh;
    double x1, y1, x2, y2;
    Pixels mustBeRed;
  };
  for (const Cut& c : {
           Cut{"above 3000", 500, 100, 2000, 120, 5000, {{110, 107}}},
           Cut{"below 0", 500, 300, 1000, 320, -2000, {{229, 193}}},
           Cut{"beyond the right end", 10, 9, 1500, 11, 1500, {{319, 150}, {349, 150}}},
           Cut{"huge values", 500, -1e300, 1500, 1e300, 1500, {{50, 150}, {349, 150}}},
       }) {
    // The range also changes the ticks and labels outside the area, so the reference gets the same
    // range and lacks only the line. A difference in the surroundings is then the line leaking
    // out.
    auto reference = StartChart();
    reference->Scale1X().SetRangeHigh(c.xHigh);
    auto chart = StartChart();
    chart->Scale1X().SetRangeHigh(c.xHigh);
    Draw(*chart, c.x1, c.y1, c.x2, c.y2);
    const Pixels red = PixelsOf(chart->Image(), kRed);
    for (const auto& p : c.mustBeRed) EXPECT_TRUE(red.count(p)) << c.what << " " << p.first << "," << p.second;
    for (const auto& p : red) EXPECT_TRUE(chart->DataArea().contains(p.first, p.second)) << c.what;
    EXPECT_EQ(Surroundings(*chart), Surroundings(*reference)) << c.what;
  }
  // Out of range at the top and the bottom: the line reaches the frame row.
  auto top = StartChart();
  // The end at 5000 maps to row −153, far above the picture. The line is steep and has one pixel
  // per row, so exactly one red pixel in the frame row shows that it was cut there and did not
  // stop short.
  Draw(*top, 100, 2000, 120, 5000);
  EXPECT_EQ(PixelsOf(top->Image().copy(0, 20, 369, 1), kRed).size(), 1u);
  auto bottom = StartChart();
  Draw(*bottom, 300, 1000, 320, -2000);
  EXPECT_EQ(PixelsOf(bottom->Image().copy(0, 280, 369, 1), kRed).size(), 1u);
}

TEST(ChartPicture, FirstSegmentShowsOnlyItsEndOnTheLeftFrame) {
  auto reference = StartChart();
  auto chart = StartChart();
  // The first plot of a run: from (−1, 0) to (0, S).
  Draw(*chart, -1, 0, 0, 1500);
  // −1 maps to 50 − 0.598 = 49.4, column 49, where the axis line stands. The part of the segment
  // in that column is cut off and the part in column 50 remains; comparing the surroundings shows
  // the axis still black.
  const Pixels red = PixelsOf(chart->Image(), kRed);
  ASSERT_FALSE(red.empty());
  for (const auto& p : red) EXPECT_EQ(p.first, 50) << p.second;
  EXPECT_TRUE(red.count({50, 150}));
  EXPECT_EQ(Surroundings(*chart), Surroundings(*reference));
}

struct RangeCase {
  const char* name;
  double xLow, xHigh, yLow, yHigh;
  double x, y;
  int column, row;
};

TEST(ChartPicture, ReversedAndCollapsedRanges) {
  for (const RangeCase& c : {
           RangeCase{"x grows to the left", 500, 0, 0, 3000, 100, 1500, 289, 150},
           RangeCase{"x reversed, origin", 500, 0, 0, 3000, 0, 0, 349, 280},
           RangeCase{"y grows downwards", 0, 500, 3000, 0, 100, 0, 110, 20},
           RangeCase{"y reversed, top", 0, 500, 3000, 0, 100, 3000, 110, 280},
           // Death age 0: the range becomes −1e-10..0 and 0 is its right end.
           RangeCase{"zero width", 0, 0, 0, 3000, 0, 1000, 349, 193},
           RangeCase{"zero width, inside", 0, 0, 0, 3000, -0.4e-10, 1500, 229, 150},
       }) {
    auto chart = StartChart();
    // The low end goes first because the last write wins when both ends meet. For 0 and 0 the high
    // write pushes the low end to −1e-10, so 0 is the right end; in the other order 0 would become
    // the left one.
    chart->Scale1X().SetRangeLow(c.xLow);
    chart->Scale1X().SetRangeHigh(c.xHigh);
    chart->Scale1Y().SetRangeLow(c.yLow);
    chart->Scale1Y().SetRangeHigh(c.yHigh);
    Draw(*chart, c.x, c.y, c.x, c.y);
    EXPECT_EQ(PixelsOf(chart->Image(), kRed), (Pixels{{c.column, c.row}})) << c.name;
  }

  auto chart = StartChart();
  chart->Scale1X().SetRangeHigh(0);
  EXPECT_EQ(chart->Scale1X().RangeLow(), -1e-10);
  EXPECT_EQ(chart->Scale1X().RangeHigh(), 0);
  // The step before 0 lies ten billion widths off to the left.
  Draw(*chart, -1, 1500, 0, 1500);
  // With a width of 1e-10, −1 maps to about column −3e12, beyond the range of a 32-bit int. The
  // line must therefore be cut before its ends become integers, and must still fill the row from
  // edge to edge.
  Pixels row;
  for (int x = 50; x <= 349; ++x) row.insert({x, 150});
  EXPECT_EQ(PixelsOf(chart->Image(), kRed), row);
}

TEST(ChartPicture, OverflowingRangeDrawsNoElementsAndNoTicks) {
  auto chart = StartChart();
  // Each end is a finite double, but their difference, 3.4e308, exceeds the largest double of
  // about 1.8e308 and becomes infinite, so no value has a place on the scale.
  chart->Scale1X().SetRangeLow(-1.7e308);
  chart->Scale1X().SetRangeHigh(1.7e308);
  Draw(*chart, 0, 1000, 1, 2000);
  EXPECT_TRUE(PixelsOf(chart->Image(), kRed).empty());
  EXPECT_TRUE(chart->Scale1X().Ticks().labelled.empty());
}

TEST(ChartPicture, ActiveLayerOutsideOneAndTwoIsIgnored) {
  auto chart = StartChart();
  chart->SetDataColor(Qt::red);
  chart->AddLine(100, 1500, 200, 1500);
  // The line is stored but not yet painted, which makes a repaint visible: had an ignored layer
  // value caused one, the red line would appear and the pictures would differ.
  const QImage before = chart->Image().copy();
  for (int layer : {0, 3, -1}) {
    chart->SetActiveLayer(layer);
    EXPECT_EQ(chart->Image(), before) << "repainted for layer " << layer;
  }
  // A taken value repaints, and the line appears.
  for (int layer : {1, 2}) {
    chart->SetActiveLayer(layer);
    EXPECT_EQ(chart->Image().pixel(140, 150), kRed) << layer;
    // Stored after the repaint for layer 1, this line appears with the one for layer 2; the check
    // after the loop relies on that.
    chart->AddLine(100, 1000, 200, 1000);
  }
  EXPECT_EQ(chart->Image().pixel(140, 193), kRed);
}

TEST(ChartPicture, ElementsKeepThePenOfTheirTime) {
  auto chart = StartChart();
  chart->SetDataColor(Qt::red);
  chart->AddLine(0, 1500, 500, 1500);
  chart->SetDataColor(Qt::blue);
  chart->AddLine(250, 0, 250, 3000);
  chart->SetDataColor(Qt::green);  // affects nothing stored
  chart->ShowElements();

  const std::vector<TChartPicture::TElement>& e = chart->Elements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].Kind, TChartPicture::TElement::TKind::PenMove);
  EXPECT_EQ(e[0].Color, kBlack);
  EXPECT_EQ(e[1].Kind, TChartPicture::TElement::TKind::Line);
  EXPECT_EQ(e[1].Color, kRed);
  EXPECT_EQ(e[2].Color, QColor(Qt::blue).rgb());
  EXPECT_EQ((std::vector<double>{e[1].X1, e[1].Y1, e[1].X2, e[1].Y2}), (std::vector<double>{0, 1500, 500, 1500}));

  const QImage& picture = chart->Image();
  EXPECT_EQ(picture.pixel(100, 150), kRed);
  // The later line is drawn over the first one, one pixel wide.
  EXPECT_EQ(picture.pixel(200, 150), QColor(Qt::blue).rgb());
  for (int x : {199, 201}) EXPECT_EQ(picture.pixel(x, 150), kRed) << x;
  EXPECT_TRUE(PixelsOf(picture, QColor(Qt::green).rgb()).empty());
}

TEST(ChartPicture, ClearElementsBlanksTheDataAreaOffScreen) {
  auto chart = StartChart();
  const QImage blank = chart->Image().copy();
  Draw(*chart, 0, 0, 500, 3000);
  ASSERT_NE(chart->Image(), blank);
  // Unlike AddLine this repaints by itself. It drops the pen move too, yet the picture equals the
  // blank one, since a pen move draws nothing.
  chart->ClearElements();
  EXPECT_TRUE(chart->Elements().empty());
  EXPECT_EQ(chart->Image(), blank);
}

TEST(ChartPicture, RangeWritesRepaintAtOnce) {
  auto chart = StartChart();
  chart->SetDataColor(Qt::red);
  chart->AddLine(100, 1500, 200, 1500);
  EXPECT_TRUE(PixelsOf(chart->Image(), kRed).empty()) << "AddLine repainted";
  // The upper end is 3000 already, so even a write that changes nothing repaints. The 61 pixels
  // are columns 110 to 170.
  chart->Scale1Y().SetRangeHigh(3000);
  EXPECT_EQ(PixelsOf(chart->Image(), kRed).size(), 61u);
}

TEST(ChartPicture, ResizedChartKeepsItsRims) {
  auto chart = StartChart();
  chart->Resize(QSize(400, 300));
  Draw(*chart, 500, 3000, 500, 3000);
  EXPECT_EQ(chart->Image().size(), QSize(400, 300));
  // The rims keep their pixels and the area takes the rest: 400 − 1 − 19 = 380 and 300 − 1 − 39 =
  // 260.
  EXPECT_EQ(chart->DataArea(), QRect(QPoint(50, 20), QPoint(380, 260)));
  EXPECT_EQ(chart->Image().pixel(380, 100), kBlack);
  EXPECT_EQ(chart->Image().pixel(100, 260), kBlack);
  EXPECT_EQ(chart->Image().pixel(380, 20), kRed);
}

// On a scaled screen the picture is composed in device pixels: the frame
// stays one device pixel wide and the plot ends on the device pixels of its
// ends, where an enlarged picture would smear both.
TEST(ChartPicture, ComposesInTheDevicePixelsOfItsRatio) {
  struct TCase {
    qreal Ratio;
    QSize Size;
    QRect Area;
  };
  // The area's last column follows from its outer edge: at ratio 2, 350·2 = 700 gives 699, where
  // doubling column 349 would give 698.
  for (const TCase& c : {TCase{1.5, {554, 480}, {QPoint(75, 30), QPoint(524, 421)}},
                         TCase{2, {738, 640}, {QPoint(100, 40), QPoint(699, 561)}}}) {
    auto chart = StartChart();
    chart->SetPixelRatio(c.Ratio);
    Draw(*chart, 0, 0, 500, 3000);
    const QImage& picture = chart->Image();
    EXPECT_EQ(picture.size(), c.Size) << c.Ratio;
    EXPECT_EQ(picture.devicePixelRatio(), c.Ratio);
    const int middle = c.Area.center().y();
    EXPECT_EQ(picture.pixel(c.Area.left(), middle), kBlack) << c.Ratio;
    EXPECT_EQ(picture.pixel(c.Area.left() + 1, middle), kWhite) << c.Ratio;
    EXPECT_EQ(picture.pixel(c.Area.right(), middle), kBlack) << c.Ratio;
    EXPECT_EQ(picture.pixel(c.Area.right() + 1, middle), chart->WindColor().rgb()) << c.Ratio;
    EXPECT_EQ(picture.pixel(c.Area.left(), c.Area.bottom()), kRed) << c.Ratio;
    EXPECT_EQ(picture.pixel(c.Area.right(), c.Area.top()), kRed) << c.Ratio;
  }
}

TEST(ChartPicture, BackAtRatioOneEveryPixelIsWhereItWas) {
  auto scaled = StartChart();
  scaled->SetPixelRatio(1.5);
  Draw(*scaled, 100, 1500, 200, 2500);
  // Measures scaled up and rounded, such as 369·1.5 = 553.5 to 554, must not be carried back into
  // the picture at ratio 1. Compose rebuilds it before the comparison with a chart that kept its
  // first ratio.
  scaled->SetPixelRatio(1);
  scaled->Compose();
  auto plain = StartChart();
  Draw(*plain, 100, 1500, 200, 2500);
  EXPECT_EQ(scaled->Image().devicePixelRatio(), 1);
  EXPECT_EQ(scaled->Image(), plain->Image());
}

}  // namespace
}  // namespace quarnel
