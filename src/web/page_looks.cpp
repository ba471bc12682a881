#include "web/page_looks.h"

#include <emscripten/bind.h>

#include <cstdio>

#include "render/chart/chart_layout.h"
#include "web/js_object.h"

namespace quarnel {

std::string CssColour(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
  return text;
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

EMSCRIPTEN_BINDINGS(quarnel_looks) { emscripten::function("chartLook", &ChartLook); }

}  // namespace quarnel
