#pragma once
// Hands the run's chart requests to the chart widget, and sets the ranges
// the window starts with. The window and the batch runner's chart picture
// both draw through it.
#include "model/chart_requests.h"

namespace quarnel {

class TLineChart;

class TChartBinding : public TChartRequests {
 public:
  explicit TChartBinding(TLineChart& chart) : FChart(chart) {}

  void ClearElements() override;
  void AddPenMove(double x, double y) override;
  void SetHorizontalRangeHigh(double value) override;
  // The plot of one potential total: the first layer, red, one line.
  void PlotSegment(double x1, double y1, double x2, double y2) override;

  // The end of window creation: the horizontal range from 0 to the given
  // death age, the vertical one from 0 to 3000, then the elements shown.
  void ShowStartRanges(double horizontalRangeHigh);

 private:
  TLineChart& FChart;
};

}  // namespace quarnel
