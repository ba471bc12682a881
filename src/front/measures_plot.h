#pragma once
// The plot of the measures view, alike in the window and the page: the
// chosen measure against the step in a frame, the value range at its left,
// the step range below it. The front end measures the texts in its font
// (the chart's) and draws what this places, in these colours.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quarnel {

inline constexpr std::uint32_t PlotBackgroundRgb = 0xFFFFFF;
inline constexpr std::uint32_t PlotInkRgb = 0x000000;  // the frame and the texts
inline constexpr std::uint32_t PlotCurveRgb = 0x0000A0;
inline constexpr double PlotCurveWidth = 1.5;
inline constexpr double PlotMarkSize = 3;  // the square on each point

struct TPlotText {
  std::string Text;
  double X;  // where the text starts
  double Y;  // its baseline
};

struct TPlotRect {
  double Left, Top, Width, Height;
};

struct TMeasurePlotLayout {
  // The frame: a line one pixel wide through the centres of its pixels.
  TPlotRect Frame;
  std::vector<TPlotText> Texts;
  // The curve through the points, each in pixels, and a mark on each.
  std::vector<std::pair<double, double>> Points;
  std::vector<TPlotRect> Marks;
};

// The plot of points (step, value) on a plot of that size; textWidth
// measures a text in the front end's font.
TMeasurePlotLayout LayOutMeasurePlot(double width, double height,
                                     const std::vector<std::pair<double, double>>& points,
                                     const std::function<double(const std::string&)>& textWidth);

}  // namespace quarnel
