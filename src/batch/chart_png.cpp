#include "batch/chart_png.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/chart/line_chart.h"
#include "ui/chart_binding.h"

namespace quarnel::batch {

namespace {

// Hands a recorded request to the chart as the window would have.
void Replay(TChartBinding& chart, const TChartRequest& request) {
  switch (request.Kind) {
    case TChartRequest::TKind::Clear:
      chart.ClearElements();
      break;
    case TChartRequest::TKind::PenMove:
      chart.AddPenMove(request.X1, request.Y1);
      break;
    case TChartRequest::TKind::HorizontalRangeHigh:
      chart.SetHorizontalRangeHigh(request.X1);
      break;
    case TChartRequest::TKind::Prepare:
      chart.ShowStartRanges(request.X1);
      break;
    case TChartRequest::TKind::Plot:
      chart.PlotSegment(request.X1, request.Y1, request.X2, request.Y2);
      break;
  }
}

// Qt's remarks about the environment (no runtime folder, no window
// manager on the offscreen platform) are no business of a batch run's
// standard error; only its errors are.
QtMessageHandler PreviousHandler = nullptr;

void ErrorsOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  if (PreviousHandler) {
    PreviousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

bool SaveChartPng(const std::vector<TChartRequest>& requests, const std::string& path) {
  PreviousHandler = qInstallMessageHandler(ErrorsOnly);
  std::unique_ptr<QApplication> application;
  if (QApplication::instance() == nullptr) {
    // Batch runs have no display; the chart is drawn off screen anyway.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quarnel-batch";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QApplication>(argc, argv);
  }
  bool saved = false;
  {
    TLineChart chart;
    TChartBinding binding(chart);
    for (const TChartRequest& request : requests) Replay(binding, request);
    // A paint that the window system asks for draws every stored element,
    // the latest segment included.
    saved = chart.grab().toImage().save(QString::fromStdString(path), "PNG");
  }
  application.reset();
  qInstallMessageHandler(PreviousHandler);
  return saved;
}

}  // namespace quarnel::batch
