#pragma once
// What the potential chart shows around its data area, placed: the caption
// and each scale's axis line, ticks and labels. The front end measures the
// texts in its own font and draws the rectangles and texts where this puts
// them: the window's chart, --chart-png and the page alike.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/chart/line_raster.h"
#include "render/chart/scale_ticks.h"

namespace quarnel {

inline constexpr std::string_view ChartCaption = "entire potential";

// A font as the front end measures it, in whole pixels.
struct TChartFont {
  std::function<int(const std::string&)> Width;  // a text's advance
  int Ascent;                                    // from a line's top to its baseline
  int CapHeight;                                 // of the digits
};

struct TChartRect {
  int Left, Top, Width, Height;
};

struct TChartText {
  std::string Text;
  int X;         // where the text starts
  int Baseline;
};

// The caption: its top ChartCaptionPosY from the data area's, its right
// end on the data area's right edge.
TChartText PlaceCaption(const TPixelBox& area, std::string caption, const TChartFont& font);

struct TScaleDrawing {
  std::vector<TChartRect> Rects;  // the axis line and the ticks, in the scale's colour
  std::vector<TChartText> Labels;
};

// A scale from low to high along the data area's bottom (horizontal) or
// left edge: the axis line right outside the frame, where the two axes
// meet in the corner; the ticks beyond it; the long ticks' labels beyond
// those, with the decimal symbol given, as far as they fit (PlaceLabels).
// Nothing for an empty data area; the axis line alone for a range that
// maps nothing.
TScaleDrawing LayOutScale(bool horizontal, const TPixelBox& area, double low, double high, const TScaleTicks& ticks,
                          const TChartFont& font, std::string_view decimalSymbol);

}  // namespace quarnel
