#pragma once
// The settings of one chart scale: its range and how it is labelled.
#include <QColor>
#include <QFont>

#include <functional>

#include "render/chart/chart_layout.h"
#include "render/chart/scale_range.h"
#include "render/chart/scale_ticks.h"

namespace quarnel {

class TScaleProps {
 public:
  enum class Orientation { Horizontal, Vertical };

  // `changed` runs after every write of a setting; the owning chart repaints
  // from it. `color` is that of the axis line, the ticks and the labels.
  TScaleProps(Orientation orientation, bool visible, std::function<void()> changed = {},
              QColor color = Qt::black);

  TScaleProps(const TScaleProps&) = delete;
  TScaleProps& operator=(const TScaleProps&) = delete;

  Orientation GetOrientation() const { return FOrientation; }

  // The data values at the two ends of the scale. RangeHigh below RangeLow
  // reverses the scale. A write never leaves the ends closer than MinRange:
  // the end that was not written gives way. Non-finite values are ignored.
  double RangeLow() const { return FRange.Low; }
  double RangeHigh() const { return FRange.High; }
  void SetRangeLow(double value);
  void SetRangeHigh(double value);

  // Applies to later range writes; negative values count as 0.
  double MinRange() const { return FRange.MinRange; }
  void SetMinRange(double value);

  bool Visible() const { return FVisible; }

  // The range holds at least this many steps between labelled ticks.
  int MinTicks() const { return FMinTicks; }
  void SetMinTicks(int minTicks);

  // Unlabelled ticks between the labelled ones.
  bool ShortTicks() const { return FShortTicks; }

  QColor ColorScale() const { return FColorScale; }

  // Decimals of the labels; a negative value chooses them from the width of
  // the range.
  static constexpr int AutoDecPlaces = ScaleAutoDecPlaces;
  int DecPlaces() const { return FDecPlaces; }

  // Font of the labels; its colour is ColorScale.
  QFont Font() const { return FFont; }

  // The ticks for the current range and settings.
  TScaleTicks Ticks() const;

  // The range, least range and ticks of another scale, taken as they are:
  // they already keep the least range.
  void TakeSettings(const TScaleProps& other);

 private:
  void Changed();

  Orientation FOrientation;
  TScaleRange FRange;
  bool FVisible;
  int FMinTicks = ScaleMinTicks;
  bool FShortTicks = ScaleShortTicks;
  QColor FColorScale;
  int FDecPlaces = AutoDecPlaces;
  QFont FFont;
  std::function<void()> FChanged;
};

// The font of the scales and of the caption: the chart's (ChartFontFamily,
// ChartFontPixels), or the nearest sans-serif face where it is missing.
QFont DefaultChartFont();

}  // namespace quarnel
