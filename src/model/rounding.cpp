#include "model/rounding.h"

#include <cmath>

#include "model/errors.h"

namespace quarnel {

std::int32_t Round(long double value) {
  // nearbyintl rounds in the current mode (to nearest, ties to even) and
  // raises no inexact flag; the bounds are exact powers of two.
  const long double rounded = std::nearbyintl(value);
  if (!(rounded >= -0x1p63L && rounded < 0x1p63L)) throw EInvalidOp();
  const auto wide = static_cast<std::int64_t>(rounded);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

double ToDouble(long double value) {
  const double narrowed = static_cast<double>(value);
  if (std::isinf(narrowed) && !std::isinf(value)) throw EOverflow();
  return narrowed;
}

}  // namespace quarnel
