#pragma once
// The model's reals: potentials, deltas, sums and every intermediate are
// the x87 80-bit extended format (1 sign bit, 15-bit exponent, 64-bit
// significand with its integer bit), every operation rounded to nearest,
// ties to even. Where long double is that format (x86-64 with g++) it is
// long double itself; elsewhere (ARM64, WebAssembly), or when the build
// asks for it with QUARNEL_SOFT_EXTENDED, it is the same format in
// software (soft_extended.h).
//
// The model computes only through the operators and the functions below,
// which both kinds provide, so both give the same crystal, bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#if QUARNEL_SOFT_EXTENDED
#include "model/soft_extended.h"
#endif

namespace quarnel {

#if QUARNEL_SOFT_EXTENDED

using TExtended = TSoftExtended;

inline double NarrowToDouble(TExtended value) { return value.ToDouble(); }
inline std::int64_t RoundToInt64(TExtended value) { return value.ToInt64Rounded(); }
inline TExtended ParseDecimal(std::string_view digits, std::int64_t exponent, bool negative) {
  return TSoftExtended::ParseDecimal(digits, exponent, negative);
}

#else

using TExtended = long double;

static_assert(std::numeric_limits<TExtended>::digits == 64 && std::numeric_limits<TExtended>::max_exponent == 16384 &&
                  std::numeric_limits<TExtended>::has_denorm == std::denorm_present,
              "long double is not the x87 80-bit format here: build with QUARNEL_SOFT_EXTENDED");

inline bool IsFinite(TExtended value) { return std::isfinite(value); }
inline bool IsNan(TExtended value) { return std::isnan(value); }
// Rounded to nearest, ties to even, into double's range; overflow gives an
// infinity.
inline double NarrowToDouble(TExtended value) { return static_cast<double>(value); }
// Nearest, ties to even; the caller checks the 64-bit range first.
inline std::int64_t RoundToInt64(TExtended value) { return std::llrint(value); }

// The value of the decimal digits (at least one, '0' to '9') times
// 10^exponent, correctly rounded, as the C library's strtold gives it;
// beyond the range it is an infinity.
TExtended ParseDecimal(std::string_view digits, std::int64_t exponent, bool negative);
// The C library's printf forms of an x87 long double, in the "C" locale:
// %La, the exact value; and %.*Lg with that many significant digits.
std::string FormatHex(TExtended value);
std::string FormatGeneral(TExtended value, int digits);

#endif

// The 10 bytes of the value as the x87 stores it in memory: the significand,
// then the sign with the exponent, both little-endian. (numpy's longdouble
// on x86-64 holds these.)
constexpr std::size_t X87Bytes = 10;
void StoreX87Bytes(TExtended value, unsigned char* bytes);
// The value those 10 bytes hold, whatever the pattern.
#if QUARNEL_SOFT_EXTENDED
inline TExtended LoadX87Bytes(const unsigned char* bytes) { return SoftFromX87Bytes(bytes); }
#else
TExtended LoadX87Bytes(const unsigned char* bytes);
#endif

}  // namespace quarnel
