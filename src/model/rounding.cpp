#include "model/rounding.h"

#include <cmath>

#include "model/errors.h"

namespace quarnel {

std::int32_t Round(long double value) {
  // Below 2^63 the 80-bit values step by 1/2 at most, so 2^63 - 1/2 is the
  // first value whose rounding (a tie, to the even 2^63) leaves the range;
  // every value from -2^63 on rounds into it. NaN fails both tests.
  if (!(value >= -0x1p63L && value < 0x1p63L - 0.5L)) throw EInvalidOp();
  const long long wide = std::llrintl(value);  // to nearest, ties to even
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

double ToDouble(long double value) {
  const double narrowed = static_cast<double>(value);
  if (std::isinf(narrowed) && !std::isinf(value)) throw EOverflow();
  return narrowed;
}

}  // namespace quarnel
