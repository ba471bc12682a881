#pragma once
// What the page draws as the front layer lays it out, in the values a
// canvas takes: colours as CSS writes them, the measures plot as plain
// objects.
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "front/measures_plot.h"

namespace quarnel {

// "#rrggbb".
std::string CssColour(std::uint32_t rgb);

// The plot: frame { left, top, width, height }, texts [{ text, x, y }],
// points [x, y, ...] of the curve, marks [left, top, ...] of the squares
// of markSize on them, and its colours and the curve's width.
emscripten::val MeasurePlotObject(const TMeasurePlotLayout& plot);

}  // namespace quarnel
