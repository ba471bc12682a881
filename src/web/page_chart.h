#pragma once
// The page's potential chart as the run asks for it: the ranges of its two
// scales and the lines since it was last cleared, laid out with the
// desktop's chart layout for the page to draw.
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/chart_requests.h"
#include "render/chart/scale_range.h"

namespace quarnel {

class TPageChart : public TChartRequests {
 public:
  void ClearElements() override {
    ++FChanges;
    FLines.clear();
  }
  // A pen move only sets the drawing position, which no later element uses.
  void AddPenMove(double, double) override {}
  void SetHorizontalRangeHigh(double value) override {
    ++FChanges;
    FX.SetHigh(value);
  }
  void ShowStartRanges(double horizontalRangeHigh) override;
  void PlotSegment(double x1, double y1, double x2, double y2) override {
    ++FChanges;
    FLines.push_back({x1, y1, x2, y2});
  }
  // Counts the requests that may have changed the chart, so that the page
  // draws it again only then.
  double Changes() const { return FChanges; }

  // The data area of a chart of that size as RGBA bytes: white inside a
  // black frame, the lines in red; transparent elsewhere. Valid until the
  // next call.
  emscripten::val DataArea(int width, int height);
  // What a chart of that size shows around its data area, laid out as the
  // desktop's chart is: the data area { left, top, right, bottom }, rects
  // [{ left, top, width, height }] (the axis lines and ticks) and texts
  // [{ text, x, baseline }] (the caption, the labels with the decimal
  // symbol), for a font { width(text), ascent, capHeight } as the page
  // measures it.
  emscripten::val Surroundings(int width, int height, const emscripten::val& font,
                               const std::string& decimalSymbol) const;

 private:
  struct TLine {
    double X1, Y1, X2, Y2;
  };

  TScaleRange FX;
  TScaleRange FY;
  std::vector<TLine> FLines;
  std::vector<std::uint32_t> FPixels;
  double FChanges = 0;
};

}  // namespace quarnel
