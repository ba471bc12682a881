#include "render/chart/scale_props.h"

#include <cmath>
#include <utility>

namespace quarnel {

QFont DefaultChartFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

TScaleProps::TScaleProps(Orientation orientation, bool visible, std::function<void()> changed, QColor color)
    : FOrientation(orientation),
      FVisible(visible),
      FColorScale(color),
      FFont(DefaultChartFont()),
      FChanged(std::move(changed)) {}

void TScaleProps::SetRangeLow(double value) {
  if (!std::isfinite(value)) return;
  FRangeLow = value;
  if (std::fabs(FRangeHigh - FRangeLow) < FMinRange) FRangeHigh = FRangeLow + FMinRange;
  Changed();
}

void TScaleProps::SetRangeHigh(double value) {
  if (!std::isfinite(value)) return;
  FRangeHigh = value;
  if (std::fabs(FRangeHigh - FRangeLow) < FMinRange) FRangeLow = FRangeHigh - FMinRange;
  Changed();
}

void TScaleProps::SetMinRange(double value) { FMinRange = value > 0.0 ? value : 0.0; }

void TScaleProps::SetMinTicks(int minTicks) {
  FMinTicks = minTicks < 1 ? 1 : minTicks;
  Changed();
}

TScaleTicks TScaleProps::Ticks() const {
  return ComputeScaleTicks(FRangeLow, FRangeHigh, FMinTicks, FShortTicks, FDecPlaces);
}

void TScaleProps::TakeSettings(const TScaleProps& other) {
  FRangeLow = other.FRangeLow;
  FRangeHigh = other.FRangeHigh;
  FMinRange = other.FMinRange;
  FMinTicks = other.FMinTicks;
  Changed();
}

void TScaleProps::Changed() {
  if (FChanged) FChanged();
}

}  // namespace quarnel
