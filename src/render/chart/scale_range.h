#pragma once
// The data values at the two ends of a chart's scale. RangeHigh below
// RangeLow reverses the scale. A write never leaves the ends closer than
// MinRange: the end that was not written gives way. Non-finite values are
// ignored.
#include <cmath>

namespace quarnel {

struct TScaleRange {
  double Low = 0.0;
  double High = 1.0;
  double MinRange = 1e-10;

  // False when the value was ignored.
  bool SetLow(double value) {
    if (!std::isfinite(value)) return false;
    Low = value;
    if (std::fabs(High - Low) < MinRange) High = Low + MinRange;
    return true;
  }
  bool SetHigh(double value) {
    if (!std::isfinite(value)) return false;
    High = value;
    if (std::fabs(High - Low) < MinRange) Low = High - MinRange;
    return true;
  }
};

}  // namespace quarnel
