#pragma once
// Draws the run's chart requests on a chart picture, for the window's chart
// and the batch runner's chart picture alike.
#include "model/chart_requests.h"

namespace quarnel {

class TChartPicture;

class TChartBinding : public TChartRequests {
 public:
  explicit TChartBinding(TChartPicture& chart) : FChart(chart) {}

  void ClearElements() override;
  void AddPenMove(double x, double y) override;
  void SetHorizontalRangeHigh(double value) override;
  // The horizontal range from 0 to the given end, the vertical one from 0
  // to 3000, then the elements shown.
  void ShowStartRanges(double horizontalRangeHigh) override;
  // The plot of one potential total: the first layer, red, one line.
  void PlotSegment(double x1, double y1, double x2, double y2) override;

 private:
  TChartPicture& FChart;
};

}  // namespace quarnel
