#pragma once
// The settings of one chart scale: its range and how it is labelled.
#include <QColor>
#include <QFont>

#include <functional>

#include "ui/chart/scale_ticks.h"

namespace quarnel {

class TScaleProps {
 public:
  enum class Orientation { Horizontal, Vertical };

  // `changed` runs after every write of a setting; the owning chart repaints
  // from it.
  TScaleProps(Orientation orientation, bool visible, std::function<void()> changed = {});

  TScaleProps(const TScaleProps&) = delete;
  TScaleProps& operator=(const TScaleProps&) = delete;

  Orientation GetOrientation() const { return orientation_; }

  // The data values at the two ends of the scale. RangeHigh below RangeLow
  // reverses the scale. A write never leaves the ends closer than MinRange:
  // the end that was not written gives way. Non-finite values are ignored.
  double RangeLow() const { return rangeLow_; }
  double RangeHigh() const { return rangeHigh_; }
  void SetRangeLow(double value);
  void SetRangeHigh(double value);

  // Applies to later range writes; negative values count as 0.
  double MinRange() const { return minRange_; }
  void SetMinRange(double value);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // The range holds at least this many steps between labelled ticks.
  int MinTicks() const { return minTicks_; }
  void SetMinTicks(int minTicks);

  // Unlabelled ticks between the labelled ones.
  bool ShortTicks() const { return shortTicks_; }
  void SetShortTicks(bool shortTicks);

  // Colour of the axis line, the ticks and the labels.
  QColor ColorScale() const { return colorScale_; }
  void SetColorScale(const QColor& color);

  // Decimals of the labels; a negative value chooses them from the width of
  // the range (kAutoDecPlaces).
  static constexpr int kAutoDecPlaces = -2;
  int DecPlaces() const { return decPlaces_; }
  void SetDecPlaces(int decPlaces);

  // Font of the labels; its colour is ColorScale.
  QFont Font() const { return font_; }
  void SetFont(const QFont& font);

  // The ticks for the current range and settings.
  TScaleTicks Ticks() const;

 private:
  void Changed();

  Orientation orientation_;
  double rangeLow_ = 0.0;
  double rangeHigh_ = 1.0;
  double minRange_ = 1e-10;
  bool visible_;
  int minTicks_ = 3;
  bool shortTicks_ = true;
  QColor colorScale_ = Qt::black;
  int decPlaces_ = kAutoDecPlaces;
  QFont font_;
  std::function<void()> changed_;
};

// The font of the scales and of the caption: Tahoma with characters 11
// pixels high, or the nearest sans-serif face where Tahoma is missing.
QFont DefaultChartFont();

}  // namespace quarnel
