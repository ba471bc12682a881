#pragma once
// Hands the run's chart requests to the chart widget.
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

 private:
  TLineChart& FChart;
};

}  // namespace quarnel
