/*
 * Converts colours and finished layouts into strings, numbers and plain objects for the page's
 * canvas. MeasurePlotObject is called from C++ with a layout already computed, while ChartLook is
 * bound for JavaScript to call by name. Both pass their colours through CssColour.
 */
#include "web/page_looks.h"

#include <emscripten/bind.h>

#include <cstdio>

#include "render/chart/chart_layout.h"
#include "web/js_object.h"

namespace quarnel {

// Red is in the high byte here: 0xFF8000 becomes "#ff8000", and 0x80 is padded to "#000080". The
// mask drops any higher bits, so the text is at most seven characters and its terminator, which
// just fill the buffer.
std::string CssColour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
  return text;
}

emscripten::val MeasurePlotObject(const TMeasurePlotLayout& plot) {
  using emscripten::val;
  val texts = val::array();
  for (const TPlotText& text : plot.Texts) {
    texts.call<void>("push", JsObject({{"text", val(text.Text)}, {"x", val(text.X)}, {"y", val(text.Y)}}));
  }
  // Flattened to save an object per point: (1, 2) and (3, 4) become [1, 2, 3, 4], so point i
  // starts at index 2 * i.
  val points = val::array();
  for (const auto& [x, y] : plot.Points) {
    points.call<void>("push", x);
    points.call<void>("push", y);
  }
  val marks = val::array();
  // Only the corner of each mark is passed on; the page draws them all at the one markSize.
  for (const TPlotRect& mark : plot.Marks) {
    marks.call<void>("push", mark.Left);
    marks.call<void>("push", mark.Top);
  }
  const TPlotRect& frame = plot.Frame;
  return JsObject({{"frame", JsObject({{"left", val(frame.Left)},
                                       {"top", val(frame.Top)},
                                       {"width", val(frame.Width)},
                                       {"height", val(frame.Height)}})},
                   {"texts", texts},
                   {"points", points},
                   {"marks", marks},
                   {"markSize", val(PlotMarkSize)},
                   {"background", val(CssColour(PlotBackgroundRgb))},
                   {"ink", val(CssColour(PlotInkRgb))},
                   {"curve", val(CssColour(PlotCurveRgb))},
                   {"curveWidth", val(PlotCurveWidth)}});
}

namespace {

// The chart's font as CSS names it, with the faces a browser without
// Tahoma comes nearest with; its background and ink.
emscripten::val ChartLook() {
  using emscripten::val;
  return JsObject({{"font", val(std::to_string(ChartFontPixels) + "px " + std::string(ChartFontFamily) +
                                ", 'DejaVu Sans', Verdana, sans-serif")},
                   {"background", val(CssColour(ChartWindRgb))},
                   {"ink", val(CssColour(ChartInkRgb))}});
}

}  // namespace

// Registered as the module starts, so the page can call chartLook only once the module has loaded.
EMSCRIPTEN_BINDINGS(quarnel_looks) { emscripten::function("chartLook", &ChartLook); }

}  // namespace quarnel
