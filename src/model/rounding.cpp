#include "model/rounding.h"

#include <cmath>

#include "model/errors.h"

namespace quarnel {

void ThrowInvalidOp() { throw EInvalidOp(); }

double ToDouble(long double value) {
  const double narrowed = static_cast<double>(value);
  if (std::isinf(narrowed) && !std::isinf(value)) throw EOverflow();
  return narrowed;
}

}  // namespace quarnel
