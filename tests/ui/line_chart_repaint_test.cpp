// When the chart reaches the screen. The offscreen platform's window grab
// returns what was last painted, which lets these tests tell the screen
// from the off-screen picture.
#include "ui/chart/line_chart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

#include "render/chart_binding.h"

namespace quarnel {
namespace {

constexpr QRgb kRed = 0xFFFF0000;

class PaintRecorder : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return QObject::eventFilter(watched, event);
  }
  std::vector<QRegion> regions;
};

void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
  }
}

bool HasRed(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kRed) return true;
    }
  }
  return false;
}

class ChartOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window creation: the first reset, then the start ranges.
    chart_ = std::make_unique<TLineChart>();
    TChartBinding binding(chart_->Picture());
    binding.ClearElements();
    binding.AddPenMove(0, 0);
    binding.SetHorizontalRangeHigh(10);
    binding.ShowStartRanges(10);
    chart_->show();
    Settle();
    chart_->installEventFilter(&recorder_);
  }

  QImage Screen() {
    return chart_->screen()->grabWindow(chart_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // What the main window does for every step below 500.
  void Plot(int newSum) {
    TChartBinding(chart_->Picture()).PlotSegment(step_ - 1, prevSum_, step_, newSum);
    prevSum_ = newSum;
    ++step_;
  }

  // Pixel of a step's end: x range 0..10, so steps lie 29.9 pixels apart.
  static QPoint EndOf(int step, int sum) {
    return QPoint(static_cast<int>(std::nearbyint(50 + step * 29.9)),
                  static_cast<int>(std::nearbyint(280 - sum * 260.0 / 3000)));
  }

  std::unique_ptr<TLineChart> chart_;
  PaintRecorder recorder_;
  int step_ = 0;
  int prevSum_ = 0;
};

TEST_F(ChartOnScreen, WhatEachOperationRepaints) {
  enum Expect { kNothing, kDataArea, kWhole };
  struct Operation {
    const char* name;
    std::function<void(TLineChart&)> run;
    Expect expect;
  };
  const std::vector<Operation> operations = {
      {"RangeLow", [](TLineChart& c) { c.Picture().Scale1Y().SetRangeLow(0); }, kWhole},
      {"SetActiveLayer(1)", [](TLineChart& c) { c.Picture().SetActiveLayer(1); }, kWhole},
      {"SetActiveLayer(2)", [](TLineChart& c) { c.Picture().SetActiveLayer(2); }, kWhole},
      {"SetActiveLayer(0)", [](TLineChart& c) { c.Picture().SetActiveLayer(0); }, kNothing},
      {"SetActiveLayer(3)", [](TLineChart& c) { c.Picture().SetActiveLayer(3); }, kNothing},
      {"AddLine", [](TLineChart& c) { c.Picture().AddLine(1, 1, 2, 2); }, kNothing},
      {"AddPenMove", [](TLineChart& c) { c.Picture().AddPenMove(1, 1); }, kNothing},
      {"SetDataColor", [](TLineChart& c) { c.Picture().SetDataColor(Qt::red); }, kNothing},
      {"ClearElements", [](TLineChart& c) { c.Picture().ClearElements(); }, kNothing},
      {"ShowElements", [](TLineChart& c) { c.Picture().ShowElements(); }, kDataArea},
  };
  for (const Operation& op : operations) {
    recorder_.regions.clear();
    op.run(*chart_);
    Settle();
    switch (op.expect) {
      case kNothing:
        EXPECT_TRUE(recorder_.regions.empty()) << op.name;
        break;
      case kDataArea:
        ASSERT_EQ(recorder_.regions.size(), 1u) << op.name;
        EXPECT_EQ(recorder_.regions[0], QRegion(chart_->Picture().DataArea())) << op.name;
        break;
      case kWhole:
        ASSERT_EQ(recorder_.regions.size(), 1u) << op.name;
        EXPECT_EQ(recorder_.regions[0], QRegion(chart_->rect())) << op.name;
        break;
    }
  }
}

TEST_F(ChartOnScreen, ANewSegmentAppearsAtTheNextPlot) {
  const int sums[] = {300, 900, 1500, 2100, 2700};
  for (int i = 0; i < 5; ++i) {
    Plot(sums[i]);
    Settle();
    const QImage screen = Screen();
    EXPECT_EQ(screen, chart_->Picture().Image()) << "plot " << i;
    // The segment that ends at step i is still off screen ...
    EXPECT_NE(screen.pixel(EndOf(i, sums[i])), kRed) << "plot " << i;
    // ... the one of the plot before is on it.
    if (i > 0) {
      EXPECT_EQ(screen.pixel(EndOf(i - 1, sums[i - 1])), kRed) << "plot " << i;
    }
  }
}

TEST_F(ChartOnScreen, ClearedChartStaysOnScreenUntilTheNextRepaint) {
  Plot(1000);
  Plot(2000);
  chart_->Picture().ShowElements();
  Settle();
  ASSERT_TRUE(HasRed(Screen()));

  // "new Setup": the reset clears, adds the pen move, writes the range.
  chart_->Picture().ClearElements();
  chart_->Picture().AddPenMove(0, 0);
  Settle();
  EXPECT_TRUE(HasRed(Screen()));
  EXPECT_FALSE(HasRed(chart_->Picture().Image()));
  chart_->Picture().Scale1X().SetRangeHigh(10);
  Settle();
  EXPECT_FALSE(HasRed(Screen()));
}

TEST_F(ChartOnScreen, WindowSystemRepaintsDrawTheStore) {
  const std::vector<std::pair<const char*, std::function<void(TLineChart&)>>> requests = {
      {"update", [](TLineChart& c) { c.update(); }},
      {"repaint", [](TLineChart& c) { c.repaint(); }},
      {"hide and show",
       [](TLineChart& c) {
         c.hide();
         Settle();
         c.show();
       }},
      // Qt answers these from its buffered copy of the window.
      {"expose",
       [](TLineChart& c) {
         QExposeEvent expose(QRegion(c.rect()));
         QApplication::sendEvent(c.windowHandle(), &expose);
       }},
      {"minimise and restore",
       [](TLineChart& c) {
         c.showMinimized();
         Settle();
         c.showNormal();
       }},
  };
  for (const auto& [name, request] : requests) {
    chart_->Picture().ClearElements();
    chart_->Picture().SetActiveLayer(1);
    Settle();
    // Added after the last repaint: on no picture yet.
    Plot(1500);
    Settle();
    ASSERT_FALSE(HasRed(Screen())) << name;

    request(*chart_);
    Settle();
    EXPECT_TRUE(HasRed(Screen())) << name;
    EXPECT_EQ(Screen(), chart_->Picture().Image()) << name;

    // A store cleared without a repaint shows as empty at the next request.
    chart_->Picture().ClearElements();
    request(*chart_);
    Settle();
    EXPECT_FALSE(HasRed(Screen())) << name;
  }
}

// Composed in the screen's pixels and shown pixel for pixel, the chart stays
// crisp at any scale (this test runs again at scale 1.5; the offscreen
// platform's window grab knows no scale, the widget's grab does).
TEST_F(ChartOnScreen, ThePictureIsComposedAtTheScreensPixelRatio) {
  Plot(1000);
  Plot(2000);
  chart_->Picture().ShowElements();
  Settle();
  const qreal ratio = chart_->devicePixelRatioF();
  EXPECT_EQ(chart_->Picture().Image().devicePixelRatio(), ratio);
  EXPECT_EQ(chart_->Picture().Image().size(), chart_->size() * ratio);
  EXPECT_EQ(chart_->grab().toImage().convertToFormat(QImage::Format_RGB32), chart_->Picture().Image());
}

TEST_F(ChartOnScreen, GrabGivesThePicture) {
  Plot(1000);
  Plot(2000);
  chart_->Picture().ShowElements();
  EXPECT_EQ(chart_->grab().toImage().convertToFormat(QImage::Format_RGB32), chart_->Picture().Image());
}

// The batch runner's chart picture: the same requests on a picture that no
// window shows, composed as a window-system repaint composes it.
TEST_F(ChartOnScreen, TheWindowShowsWhatAPictureWithoutAScreenDraws) {
  TChartPicture alone;
  TChartBinding binding(alone);
  binding.ClearElements();
  binding.AddPenMove(0, 0);
  binding.SetHorizontalRangeHigh(10);
  binding.ShowStartRanges(10);
  for (const int sum : {700, 1400, 2100}) {
    binding.PlotSegment(step_ - 1, prevSum_, step_, sum);
    Plot(sum);
  }
  Settle();
  chart_->update();  // as when the window is uncovered
  Settle();
  alone.Compose();
  EXPECT_EQ(Screen(), alone.Image());
}

}  // namespace
}  // namespace quarnel
