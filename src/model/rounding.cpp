/*
 * Raises the model's numeric errors; narrowing throws only when a finite value becomes infinite,
 * so infinities and NaN pass through.
 */
#include "model/rounding.h"

#include <cmath>

#include "model/errors.h"

namespace quarnel {

void ThrowInvalidOp() { throw EInvalidOp(); }

double ToDouble(TExtended value) {
  const double narrowed = NarrowToDouble(value);
  if (std::isinf(narrowed) && IsFinite(value)) throw EOverflow();
  return narrowed;
}

}  // namespace quarnel
