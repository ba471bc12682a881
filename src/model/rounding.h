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
// Below 2^63 the 80-bit values step by 1/2 at most, so 2^63 - 1/2 (exact in
// 80 bits) is the first value whose rounding (a tie, to the even 2^63)
// leaves the range; every value from -2^63 on rounds into it.
inline const TExtended RoundingRangeLow = TExtended(-0x1p63);
inline const TExtended RoundingRangeEnd = TExtended(0x1p63) - TExtended(0.5);

inline bool RoundsInRange(TExtended value) {
  // NaN fails both tests.
  return value >= RoundingRangeLow && value < RoundingRangeEnd;
}

// Round for a value that RoundsInRange.
inline std::int32_t RoundInRange(TExtended value) {
  const std::int64_t wide = RoundToInt64(value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

inline std::int32_t Round(TExtended value) {
  if (!RoundsInRange(value)) ThrowInvalidOp();
  return RoundInRange(value);
}

// Rounds an extended value to double; throws EOverflow when it is too large
// for a double (underflow passes silently).
double ToDouble(TExtended value);

// 32-bit signed arithmetic that wraps around instead of overflowing.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace quarnel
