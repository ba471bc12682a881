#pragma once
// What the run asks of the potential chart. The window forwards these to its
// chart widget; tests and the batch runner record them.

namespace quarnel {

class TChartRequests {
 public:
  virtual ~TChartRequests() = default;
  virtual void ClearElements() = 0;
  virtual void AddPenMove(double x, double y) = 0;
  // The upper end of the horizontal (step count) range.
  virtual void SetHorizontalRangeHigh(double value) = 0;
  // One red segment of the potential curve, on the chart's first layer.
  virtual void PlotSegment(double x1, double y1, double x2, double y2) = 0;
};

}  // namespace quarnel
