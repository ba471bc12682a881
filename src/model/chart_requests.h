#pragma once
// What the run asks of the potential chart. The window and the batch
// runner's chart picture draw what is asked; a run that needs no chart
// passes this class itself, which ignores every request.

namespace quarnel {

class TChartRequests {
 public:
  virtual ~TChartRequests() = default;
  virtual void ClearElements() {}
  virtual void AddPenMove(double /*x*/, double /*y*/) {}
  // The upper end of the horizontal (step count) range.
  virtual void SetHorizontalRangeHigh(double /*value*/) {}
  // The end of the set-up: the horizontal range from 0 to the given upper
  // end, the vertical one from 0 to its fixed top, then the elements shown.
  virtual void ShowStartRanges(double /*horizontalRangeHigh*/) {}
  // One red segment of the potential curve, on the chart's first layer.
  virtual void PlotSegment(double /*x1*/, double /*y1*/, double /*x2*/, double /*y2*/) {}
};

}  // namespace quarnel
