/*
 * Keeps one scale's settings and reports writes through the changed_ callback, while Ticks
 * computes its result afresh from the current values on every call. The two range setters share
 * the minimum distance between the ends.
 */
#include "ui/chart/scale_props.h"

#include <cmath>
#include <utility>

namespace quarnel {

QFont DefaultChartFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

TScaleProps::TScaleProps(Orientation orientation, bool visible, std::function<void()> changed)
    : orientation_(orientation), visible_(visible), font_(DefaultChartFont()), changed_(std::move(changed)) {}

void TScaleProps::SetRangeLow(double value) {
  if (!std::isfinite(value)) return;
  rangeLow_ = value;
  // With a minimum of 5 and the high end at 10, writing 8 moves the high end to 13. It is placed
  // above the low end even if the scale was reversed.
  if (std::fabs(rangeHigh_ - rangeLow_) < minRange_) rangeHigh_ = rangeLow_ + minRange_;
  Changed();
}

void TScaleProps::SetRangeHigh(double value) {
  if (!std::isfinite(value)) return;
  rangeHigh_ = value;
  if (std::fabs(rangeHigh_ - rangeLow_) < minRange_) rangeLow_ = rangeHigh_ - minRange_;
  Changed();
}

void TScaleProps::SetMinRange(double value) {
  // NaN fails the comparison and also becomes 0. The present range is left as it is, so no change
  // is reported.
  minRange_ = value > 0.0 ? value : 0.0;
}

void TScaleProps::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

void TScaleProps::SetMinTicks(int minTicks) {
  minTicks_ = minTicks < 1 ? 1 : minTicks;
  Changed();
}

void TScaleProps::SetShortTicks(bool shortTicks) {
  shortTicks_ = shortTicks;
  Changed();
}

void TScaleProps::SetColorScale(const QColor& color) {
  colorScale_ = color;
  Changed();
}

void TScaleProps::SetDecPlaces(int decPlaces) {
  decPlaces_ = decPlaces;
  Changed();
}

void TScaleProps::SetFont(const QFont& font) {
  font_ = font;
  Changed();
}

TScaleTicks TScaleProps::Ticks() const {
  return ComputeScaleTicks(rangeLow_, rangeHigh_, minTicks_, shortTicks_, decPlaces_);
}

void TScaleProps::Changed() {
  // Calling an empty std::function would throw.
  if (changed_) changed_();
}

}  // namespace quarnel
