/*
 * Turns the stored ranges and lines into what the page needs to draw the chart, in two halves.
 * DataArea rasterises the frame and the lines into a pixel buffer the object keeps; Surroundings
 * changes nothing and returns rectangles and texts as plain objects. Both get the area from
 * ChartDataArea, so the halves fit together only when asked for with the same width and height.
 */
#include "web/page_chart.h"

#include <string>
#include <vector>

#include "render/chart/chart_layout.h"
#include "render/chart/chart_surroundings.h"
#include "render/chart/scale_ticks.h"
#include "web/js_object.h"

namespace quarnel {

namespace {

// RGBA bytes in one little-endian word.
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Black = 0xFF000000u;
// The lowest byte comes first in memory: FF 00 00 FF, so red 255, green 0, blue 0, alpha 255.
constexpr std::uint32_t Red = 0xFF0000FFu;

// Right and bottom are the last pixels inside, not one past them: left 10 and right 19 span ten
// pixels.
emscripten::val BoxObject(const TPixelBox& box) {
  using emscripten::val;
  return JsObject({{"left", val(box.Left)}, {"top", val(box.Top)}, {"right", val(box.Right)}, {"bottom", val(box.Bottom)}});
}

}  // namespace

// Lines already plotted stay; they are kept in chart units, so the next DataArea maps them through
// the new ranges.
void TPageChart::ShowStartRanges(double horizontalRangeHigh) {
  ++FChanges;
  FX.SetLow(0);
  FX.SetHigh(horizontalRangeHigh);
  FY.SetLow(0);
  FY.SetHigh(PotentialRangeHigh);
}

emscripten::val TPageChart::DataArea(int width, int height) {
  // Zero is a transparent pixel. Neither size may be negative, as the casts would make it huge.
  FPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  const TPixelBox area = ChartDataArea(width, height);
  // A chart too small for a data area leaves the whole buffer transparent.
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
    // Without two valid maps the framed white area is still returned, just without lines.
    if (column.Valid() && row.Valid()) {
      const TPixelRows pixels{FPixels.data(), width, width, height};
      for (const TLine& line : FLines) {
        DrawClippedLine(pixels, area, column(line.X1), row(line.Y1), column(line.X2), row(line.Y2), Red);
      }
    }
  }
  // The view shares the buffer instead of copying it, four bytes a pixel: 200 by 100 gives 80000.
  return emscripten::val(emscripten::typed_memory_view(FPixels.size() * 4,
                                                       reinterpret_cast<const unsigned char*>(FPixels.data())));
}

emscripten::val TPageChart::Surroundings(int width, int height, const emscripten::val& font,
                                         const std::string& decimalSymbol) const {
  const TPixelBox area = ChartDataArea(width, height);
  // Called as a bare function, without the font as its "this", so width must not rely on it.
  const emscripten::val measure = font["width"];
  const TChartFont measured{[&measure](const std::string& text) { return measure(text).as<int>(); },
                            font["ascent"].as<int>(), font["capHeight"].as<int>()};
  std::vector<TChartText> texts{PlaceCaption(area, std::string(ChartCaption), measured)};
  std::vector<TChartRect> rects;
  for (const bool horizontal : {true, false}) {
    const TScaleRange& range = horizontal ? FX : FY;
    const TScaleDrawing scale =
        LayOutScale(horizontal, area, range.Low, range.High,
                    ComputeScaleTicks(range.Low, range.High, ScaleMinTicks, ScaleShortTicks, ScaleAutoDecPlaces),
                    measured, decimalSymbol);
    rects.insert(rects.end(), scale.Rects.begin(), scale.Rects.end());
    texts.insert(texts.end(), scale.Labels.begin(), scale.Labels.end());
  }
  using emscripten::val;
  val rectRows = val::array();
  for (const TChartRect& rect : rects) {
    rectRows.call<void>("push", JsObject({{"left", val(rect.Left)},
                                         {"top", val(rect.Top)},
                                         {"width", val(rect.Width)},
                                         {"height", val(rect.Height)}}));
  }
  val textRows = val::array();
  for (const TChartText& text : texts) {
    textRows.call<void>("push", JsObject({{"text", val(text.Text)}, {"x", val(text.X)}, {"baseline", val(text.Baseline)}}));
  }
  return JsObject({{"area", BoxObject(area)}, {"rects", rectRows}, {"texts", textRows}});
}

}  // namespace quarnel
