#pragma once
// The potential chart's geometry, free of Qt: where the data area lies, how
// data values map to pixels, and the scales' ticks. The window, the batch
// runner and the page lay the chart out with it.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "render/chart/line_raster.h"

namespace quarnel {

// Rims around the data area, and the caption's top relative to the data
// area's top; the caption's right end is the data area's right edge.
constexpr int ChartLeftRim = 50;
constexpr int ChartRightRim = 20;
constexpr int ChartTopRim = 20;
constexpr int ChartBottomRim = 40;
constexpr int ChartCaptionPosY = -16;

// The chart's texts: Tahoma (the layout font, which the window loads and
// the page carries), characters 11 pixels high.
inline constexpr std::string_view ChartFontFamily = "Tahoma";
constexpr int ChartFontPixels = 11;
// Where no palette gives them (the page): the background around the data
// area, the classic face of a button, and the caption's and the scales'
// colour.
constexpr std::uint32_t ChartWindRgb = 0xD4D0C8;
constexpr std::uint32_t ChartInkRgb = 0x000000;

// Scale geometry in pixels, measured outwards from the data area's frame.
// The axis line lies right outside the frame; ticks continue beyond it.
constexpr int LongTick = 5;
constexpr int ShortTick = 2;
constexpr int LabelGap = 2;      // between a long tick's end and its label
constexpr int LabelSpacing = 4;  // least room between two labels

// A scale's ticks: at least this many steps between labelled ticks, short
// ticks between them, and decimals chosen from the range's width.
constexpr int ScaleMinTicks = 3;
constexpr bool ScaleShortTicks = true;
constexpr int ScaleAutoDecPlaces = -2;

// The run's start ranges: the steps from 0 to the death age, the potential
// from 0 to this.
constexpr double PotentialRangeHigh = 3000;

// The data area of a chart of that size, frame included.
constexpr TPixelBox ChartDataArea(int width, int height) {
  return {ChartLeftRim, ChartTopRim, width - ChartRightRim, height - ChartBottomRim};
}

// Data value to pixel along one axis: origin + (v − low) × span / (high − low),
// in this order of operations, so that a point lands where the chart's
// mapping rule puts it before rounding.
struct TAxisMap {
  TAxisMap(double low, double high, double origin, double span)
      : Low(low), Width(high - low), Origin(origin), Span(span) {}
  // A range that collapsed in floating point, or overflowed, maps nothing.
  bool Valid() const { return Width != 0.0 && std::isfinite(Width); }
  double operator()(double v) const { return Origin + (v - Low) * Span / Width; }
  double Low;
  double Width;
  double Origin;
  double Span;
};

inline TAxisMap HorizontalMap(double low, double high, const TPixelBox& area) {
  return TAxisMap(low, high, area.Left, area.Right - area.Left);
}
// Rows grow downwards: the low end of the range sits on the bottom row.
inline TAxisMap VerticalMap(double low, double high, const TPixelBox& area) {
  return TAxisMap(low, high, area.Bottom, -(area.Bottom - area.Top));
}

}  // namespace quarnel
