/*
 * Draws a chart by replaying recorded requests, in their order, through a binding onto a fresh
 * picture, which is then saved.
 */
#include "batch/chart_png.h"

#include "render/chart/chart_picture.h"
#include "render/chart_binding.h"
#include "render/png_file.h"

namespace quarnel::batch {

namespace {

// Hands a recorded request to the chart as the window would have.
void Replay(TChartBinding& chart, const TChartRequest& request) {
  // There is no default case: a kind added to TKind draws nothing until it has a case here.
  switch (request.Kind) {
    case TChartRequest::TKind::Clear:
      chart.ClearElements();
      break;
    case TChartRequest::TKind::PenMove:
      chart.AddPenMove(request.X1, request.Y1);
      break;
    case TChartRequest::TKind::HorizontalRangeHigh:
      // Requests with a single number carry it in X1.
      chart.SetHorizontalRangeHigh(request.X1);
      break;
    case TChartRequest::TKind::StartRanges:
      chart.ShowStartRanges(request.X1);
      break;
    case TChartRequest::TKind::Plot:
      chart.PlotSegment(request.X1, request.Y1, request.X2, request.Y2);
      break;
  }
}

}  // namespace

bool SaveChartPng(const std::vector<TChartRequest>& requests, std::ostream& out) {
  TChartPicture chart;
  TChartBinding binding(chart);
  for (const TChartRequest& request : requests) Replay(binding, request);
  // The qualifier selects the function of the outer namespace that takes a picture.
  return quarnel::SaveChartPng(chart, out);
}

}  // namespace quarnel::batch
