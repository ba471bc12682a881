/*
 * Forwards each request straight to a chart it only borrows, which must outlive the binding.
 */
#include "render/chart_binding.h"

#include "render/chart/chart_layout.h"
#include "render/chart/chart_picture.h"

namespace quarnel {

void TChartBinding::ClearElements() { FChart.ClearElements(); }

void TChartBinding::AddPenMove(double x, double y) { FChart.AddPenMove(x, y); }

void TChartBinding::SetHorizontalRangeHigh(double value) { FChart.Scale1X().SetRangeHigh(value); }

// Each high end is written last and so stands as given: were it closer to 0 than the least range,
// the low end would give way.
void TChartBinding::ShowStartRanges(double horizontalRangeHigh) {
  FChart.Scale1X().SetRangeLow(0);
  FChart.Scale1X().SetRangeHigh(horizontalRangeHigh);
  FChart.Scale1Y().SetRangeLow(0);
  FChart.Scale1Y().SetRangeHigh(PotentialRangeHigh);
  FChart.ShowElements();
}

void TChartBinding::PlotSegment(double x1, double y1, double x2, double y2) {
  FChart.SetActiveLayer(1);
  FChart.SetDataColor(Qt::red);
  FChart.AddLine(x1, y1, x2, y2);
}

}  // namespace quarnel
