#pragma once
// Rounding and 32-bit integer arithmetic as the model computes them.
#include <cstdint>

namespace quarnel {

// Nearest integer, ties to even, through a 64-bit integer whose low 32 bits
// are kept. A value whose rounding falls outside the 64-bit range (or NaN)
// throws EInvalidOp.
std::int32_t Round(long double value);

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
