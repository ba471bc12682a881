#pragma once
// A plot of a measure's means with error bars against a parameter, one
// line per value of the other parameters, with a legend and a caption: a
// figure for a paper (render/figure_files.h makes its PNG and SVG).
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace quarnel {

struct TPlotPoint {
  double X = 0;  // the parameter's value; on a categorical axis, its index
  double Mean = 0;
  std::optional<double> Error;  // half the bar; none draws no bar
  std::int64_t N = 0;           // the runs of the mean
};

struct TPlotLine {
  std::string Label;               // in the legend; empty for the only line
  std::vector<TPlotPoint> Points;  // by X
};

struct TPlot {
  std::string Title;
  std::string XName;
  // Given: a categorical axis, these texts at X = 0, 1, ...
  std::vector<std::string> Categories;
  std::string YName;
  std::string LegendTitle;
  std::vector<TPlotLine> Lines;
  // Write each point's n beside it (when the points' n differ).
  bool NBesidePoints = false;
  std::vector<std::string> Caption;
};

// The figure's size for the plot's texts, in the figures' font.
QSize PlotSize(const TPlot& plot);
void DrawPlot(QPainter& painter, const TPlot& plot);

}  // namespace quarnel
