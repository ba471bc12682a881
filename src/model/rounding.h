#pragma once
// Rounding and 32-bit integer arithmetic as the model computes them.
#include <cmath>
#include <cstdint>

#include "model/extended.h"

namespace quarnel {

// Throws EInvalidOp; kept out of line so that Round stays small.
[[noreturn]] void ThrowInvalidOp();

// Nearest integer, ties to even, through a 64-bit integer whose low 32 bits
// are kept. A value whose rounding falls outside the 64-bit range (or NaN)
// throws EInvalidOp. Inline: the recolouring rounds every cell.
inline bool RoundsInRange(long double value) {
  // Below 2^63 the 80-bit values step by 1/2 at most, so 2^63 - 1/2 is the
  // first value whose rounding (a tie, to the even 2^63) leaves the range;
  // every value from -2^63 on rounds into it. NaN fails both tests.
  return value >= -0x1p63L && value < 0x1p63L - 0.5L;
}

// Round for a value that RoundsInRange.
inline std::int32_t RoundInRange(long double value) {
  const long long wide = std::llrintl(value);  // to nearest, ties to even
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

inline std::int32_t Round(long double value) {
  if (!RoundsInRange(value)) ThrowInvalidOp();
  return RoundInRange(value);
}

// Rounds an extended value to double; throws EOverflow when it is too large
// for a double (underflow passes silently).
double ToDouble(long double value);

// 32-bit signed arithmetic that wraps around instead of overflowing.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace quarnel
