/*
 * Draws the chart for a web page and describes its scales. DataArea paints background, frame and
 * lines into an RGBA buffer, while Scale returns a JavaScript object with the tick positions and
 * labels of one axis. Both take the area from ChartDataArea and the ranges from FX and FY, so
 * results for the same width, height and ranges line up.
 */
#include "web/page_chart.h"

#include <cmath>

#include "render/chart/chart_layout.h"
#include "render/chart/scale_ticks.h"

namespace quarnel {

namespace {

// RGBA bytes in one little-endian word.
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Black = 0xFF000000u;
// In memory the bytes run FF 00 00 FF: full red, no green, no blue, opaque.
constexpr std::uint32_t Red = 0xFF0000FFu;

emscripten::val BoxObject(const TPixelBox& box) {
  emscripten::val object = emscripten::val::object();
  object.set("left", box.Left);
  object.set("top", box.Top);
  object.set("right", box.Right);
  object.set("bottom", box.Bottom);
  return object;
}

}  // namespace

void TPageChart::ShowStartRanges(double horizontalRangeHigh) {
  ++FChanges;
  FX.SetLow(0);
  FX.SetHigh(horizontalRangeHigh);
  FY.SetLow(0);
  FY.SetHigh(PotentialRangeHigh);
}

// The returned view points into FPixels without a copy. The next call refills that buffer, and
// growth of the WebAssembly memory detaches the view, so the page must use or copy it at once.
emscripten::val TPageChart::DataArea(int width, int height) {
  // Zero is transparent, so pixels outside the data area stay see-through.
  FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const TPixelBox area = ChartDataArea(width, height);
  if (area.Left <= area.Right && area.Top <= area.Bottom) {
    for (int y = area.Top; y <= area.Bottom; ++y) {
      for (int x = area.Left; x <= area.Right; ++x) {
        const bool frame = y == area.Top || y == area.Bottom || x == area.Left || x == area.Right;
        FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
            frame ? Black : White;
      }
    }
    const TAxisMap column = HorizontalMap(FX.Low, FX.High, area);
    const TAxisMap row = VerticalMap(FY.Low, FY.High, area);
    if (column.Valid() && row.Valid()) {
      const TPixelRows pixels{FPixels.data(), width, width, height};
      for (const TLine& line : FLines) {
        DrawClippedLine(pixels, area, column(line.X1), row(line.Y1), column(line.X2), row(line.Y2), Red);
      }
    }
  }
  return emscripten::val(emscripten::typed_memory_view(FPixels.size() * 4,
                                                       reinterpret_cast<const unsigned char*>(FPixels.data())));
}

emscripten::val TPageChart::Scale(bool horizontal, int width, int height, const std::string& decimalSymbol) const {
  const TPixelBox area = ChartDataArea(width, height);
  const TScaleRange& range = horizontal ? FX : FY;
  const TAxisMap map =
      horizontal ? HorizontalMap(range.Low, range.High, area) : VerticalMap(range.Low, range.High, area);
  emscripten::val scale = emscripten::val::object();
  scale.set("area", BoxObject(area));
  scale.set("captionPosY", ChartCaptionPosY);
  // The axis lies one pixel outside the area: a bottom edge at 200 gives 201, a left edge at 40
  // gives 39.
  scale.set("axis", horizontal ? area.Bottom + 1 : area.Left - 1);
  scale.set("longTick", LongTick);
  scale.set("shortTick", ShortTick);
  scale.set("labelGap", LabelGap);
  emscripten::val ticks = emscripten::val::array();
  if (map.Valid()) {
    const TScaleTicks computed =
        ComputeScaleTicks(range.Low, range.High, ScaleMinTicks, ScaleShortTicks, ScaleAutoDecPlaces);
    const auto add = [&](double value, bool isLong) {
      const double at = std::nearbyint(map(value));
      // The negated range drops NaN too, and the limit keeps the cast to int in range.
      if (!(at >= -1e6 && at <= 1e6)) return;
      emscripten::val tick = emscripten::val::object();
      tick.set("at", static_cast<int>(at));
      tick.set("long", isLong);
      if (isLong) {
        std::string label = TickLabelText(value, computed.decimals);
        const std::size_t point = label.find('.');
        // With a comma as the symbol, 0.5 becomes 0,5; a label without a point stays as it is.
        tick.set("label", point == std::string::npos ? label : label.substr(0, point) + decimalSymbol + label.substr(point + 1));
      }
      ticks.call<void>("push", tick);
    };
    for (double value : computed.shortTicks) add(value, false);
    for (double value : computed.labelled) add(value, true);
  }
  scale.set("ticks", ticks);
  return scale;
}

}  // namespace quarnel
