/*
 * Passes the model's chart requests on to the widget and keeps no state but the reference; a
 * segment's layer and colour are set before its line is added.
 */
#include "ui/chart_binding.h"

#include "ui/chart/line_chart.h"

namespace quarnel {

void TChartBinding::ClearElements() { FChart.ClearElements(); }

void TChartBinding::AddPenMove(double x, double y) { FChart.AddPenMove(x, y); }

void TChartBinding::SetHorizontalRangeHigh(double value) { FChart.Scale1X().SetRangeHigh(value); }

void TChartBinding::PlotSegment(double x1, double y1, double x2, double y2) {
  FChart.SetActiveLayer(1);
  FChart.SetDataColor(Qt::red);
  FChart.AddLine(x1, y1, x2, y2);
}

}  // namespace quarnel
