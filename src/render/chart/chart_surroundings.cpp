/*
 * Works out where the caption, axis lines, ticks and labels go and returns them as rectangles and
 * texts for the caller to paint. Text is measured through the TChartFont passed in. LayOutScale
 * places the ticks first, then hands the labels' positions and widths to PlaceLabels.
 */
#include "render/chart/chart_surroundings.h"

#include <cmath>
#include <optional>
#include <utility>

#include "render/chart/chart_layout.h"
#include "render/chart/scale_labels.h"

namespace quarnel {

namespace {

std::string WithDecimalSymbol(std::string label, std::string_view decimalSymbol) {
  const std::size_t point = label.find('.');
  // "2.5" with the symbol "," becomes "2,5"; a label without a point stays as it is.
  return point == std::string::npos ? label : label.replace(point, 1, decimalSymbol);
}

}  // namespace

TChartText PlaceCaption(const TPixelBox& area, std::string caption, const TChartFont& font) {
  // Measured before the caption is moved from. A width of 100 and a right edge of 349 give X =
  // 250.
  const int width = font.Width(caption);
  return {std::move(caption), area.Right + 1 - width, area.Top + ChartCaptionPosY + font.Ascent};
}

TScaleDrawing LayOutScale(bool horizontal, const TPixelBox& area, double low, double high, const TScaleTicks& ticks,
                          const TChartFont& font, std::string_view decimalSymbol) {
  TScaleDrawing drawing;
  if (area.Right < area.Left || area.Bottom < area.Top) return drawing;
  const int axisRow = area.Bottom + 1;
  const int axisColumn = area.Left - 1;
  // Both axis lines include the corner pixel at axisColumn, axisRow, so they meet.
  drawing.Rects.push_back(horizontal ? TChartRect{axisColumn, axisRow, area.Right - axisColumn + 1, 1}
                                     : TChartRect{axisColumn, area.Top, 1, axisRow - area.Top + 1});
  const TAxisMap map = horizontal ? HorizontalMap(low, high, area) : VerticalMap(low, high, area);
  if (!map.Valid()) return drawing;

  // A tick's pixel along the axis; none far off it (a value the range
  // cannot place).
  const auto tick = [&](double value, int length) -> std::optional<int> {
    const double at = std::nearbyint(map(value));
    // Written as a negation so that NaN is refused too; converting it to int would be undefined.
    if (!(at >= -1e6 && at <= 1e6)) return std::nullopt;
    const int p = static_cast<int>(at);
    drawing.Rects.push_back(horizontal ? TChartRect{p, axisRow + 1, 1, length}
                                       : TChartRect{axisColumn - length, p, length, 1});
    return p;
  };
  for (double value : ticks.shortTicks) tick(value, ShortTick);
  std::vector<std::string> texts;
  std::vector<TTickLabel> labels;
  for (double value : ticks.labelled) {
    const std::optional<int> at = tick(value, LongTick);
    // Skipped in both lists, as one index serves texts and labels.
    if (!at) continue;
    texts.push_back(WithDecimalSymbol(TickLabelText(value, ticks.decimals), decimalSymbol));
    labels.push_back({*at, font.Width(texts.back())});
  }
  for (const TPlacedLabel& label : PlaceLabels(horizontal, labels, font.CapHeight)) {
    if (horizontal) {
      drawing.Labels.push_back({texts[label.Index], label.Low, axisRow + LongTick + LabelGap + 1 + font.Ascent});
    } else {
      // Right-aligned: with axisColumn 49 and a width of 20, X = 49 − 5 − 2 − 20 = 22.
      drawing.Labels.push_back(
          {texts[label.Index], axisColumn - LongTick - LabelGap - labels[label.Index].TextWidth, label.High});
    }
  }
  return drawing;
}

}  // namespace quarnel
