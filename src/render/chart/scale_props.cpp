/*
 * Holds one scale's settings and runs the owner's callback after a change of range, tick count or
 * both. Range writes go through FRange, which refuses non-finite values, and a refused write runs
 * no callback. Ticks are computed afresh from the current settings at each call.
 */
#include "render/chart/scale_props.h"

#include <cmath>
#include <utility>

namespace quarnel {

QFont DefaultChartFont() {
  QFont font(QString::fromUtf8(ChartFontFamily.data(), static_cast<qsizetype>(ChartFontFamily.size())));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(ChartFontPixels);
  return font;
}

TScaleProps::TScaleProps(Orientation orientation, bool visible, std::function<void()> changed, QColor color)
    : FOrientation(orientation),
      FVisible(visible),
      FColorScale(color),
      FFont(DefaultChartFont()),
      FChanged(std::move(changed)) {}

void TScaleProps::SetRangeLow(double value) {
  if (FRange.SetLow(value)) Changed();
}

void TScaleProps::SetRangeHigh(double value) {
  if (FRange.SetHigh(value)) Changed();
}

// NaN fails the comparison and becomes 0 too. The present ends stay as they are.
void TScaleProps::SetMinRange(double value) { FRange.MinRange = value > 0.0 ? value : 0.0; }

void TScaleProps::SetMinTicks(int minTicks) {
  FMinTicks = minTicks < 1 ? 1 : minTicks;
  Changed();
}

TScaleTicks TScaleProps::Ticks() const {
  return ComputeScaleTicks(FRange.Low, FRange.High, FMinTicks, FShortTicks, FDecPlaces);
}

// Copies the range whole, since writing end by end could push the other end.
void TScaleProps::TakeSettings(const TScaleProps& other) {
  FRange = other.FRange;
  FMinTicks = other.FMinTicks;
  Changed();
}

void TScaleProps::Changed() {
  if (FChanged) FChanged();
}

}  // namespace quarnel
