#include "front/measures_plot.h"

#include <cstdio>

#include "front/measures_view.h"

namespace quarnel {

namespace {

constexpr double Margin = 6;
// Below the frame: the step range's line.
constexpr double StepLine = 20;
constexpr double StepBaseline = 5;  // above the plot's bottom
// The value range's texts end this far left of the frame; the high one's
// baseline lies this far below the frame's top, the low one's on its bottom.
constexpr double ValueGap = 3;
constexpr double HighBaseline = 10;
// The widest value the frame leaves room for at its left.
constexpr const char* WidestValue = "-0.000000";

// Six significant digits, as the table shows the values.
std::string ValueText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::string StepText(double step) { return "step " + std::to_string(static_cast<std::int64_t>(step)); }

}  // namespace

TMeasurePlotLayout LayOutMeasurePlot(double width, double height,
                                     const std::vector<std::pair<double, double>>& points,
                                     const std::function<double(const std::string&)>& textWidth) {
  const TPlotRange range = TMeasuresView::Range(points);
  const double left = textWidth(WidestValue) + Margin;
  const double top = Margin;
  const double right = width - Margin;
  const double bottom = height - StepLine;
  TMeasurePlotLayout plot{{left + 0.5, top + 0.5, right - left, bottom - top}, {}, {}, {}};
  const auto rightAligned = [&](std::string text, double end, double baseline) {
    const double start = end - textWidth(text);
    plot.Texts.push_back({std::move(text), start, baseline});
  };
  rightAligned(ValueText(range.ValueHigh), left - ValueGap, top + HighBaseline);
  rightAligned(ValueText(range.ValueLow), left - ValueGap, bottom);
  rightAligned(StepText(range.StepHigh), right, height - StepBaseline);
  plot.Texts.push_back({StepText(range.StepLow), left, height - StepBaseline});
  for (const auto& [step, value] : points) {
    const double x = left + ((step - range.StepLow) / (range.StepHigh - range.StepLow)) * (right - left);
    const double y = bottom - ((value - range.ValueLow) / (range.ValueHigh - range.ValueLow)) * (bottom - top);
    plot.Points.emplace_back(x, y);
    plot.Marks.push_back({x - PlotMarkSize / 2, y - PlotMarkSize / 2, PlotMarkSize, PlotMarkSize});
  }
  return plot;
}

}  // namespace quarnel
