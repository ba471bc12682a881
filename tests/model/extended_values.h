#pragma once
// Values of the model's real type that the tests need, built the same way
// whichever kind TExtended is (long double on the x87, or the software
// type): from the format's bits, by exact arithmetic, or from decimal text
// through the model's own correctly rounded conversion. So every test
// states the same bits on x86-64 and on ARM64.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/extended.h"

namespace quarnel::testing {

using TX87Bytes = std::array<unsigned char, X87Bytes>;

// The value with that sign and biased exponent and that significand (its
// integer bit explicit), as the x87 lays the two out in memory.
inline TExtended X87(std::uint16_t signExponent, std::uint64_t significand) {
#if QUARNEL_SOFT_EXTENDED
  return TSoftExtended::FromBits(significand, signExponent);
#else
  unsigned char bytes[sizeof(TExtended)] = {};  // the padding stays zero
  std::memcpy(bytes, &significand, sizeof significand);
  std::memcpy(bytes + sizeof significand, &signExponent, sizeof signExponent);
  TExtended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
#endif
}

inline TX87Bytes Bytes(TExtended value) {
  TX87Bytes bytes;
  StoreX87Bytes(value, bytes.data());
  return bytes;
}

inline std::uint64_t SignificandOf(TExtended value) {
  const TX87Bytes bytes = Bytes(value);
  std::uint64_t significand;
  std::memcpy(&significand, bytes.data(), sizeof significand);
  return significand;
}

inline std::uint16_t SignExponentOf(TExtended value) {
  const TX87Bytes bytes = Bytes(value);
  return static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
}

// The same 80 bits: tells -0 from +0 and one NaN from another.
inline bool SameBits(TExtended a, TExtended b) { return Bytes(a) == Bytes(b); }

inline constexpr std::uint64_t IntegerBit = 0x8000000000000000ull;
inline constexpr std::uint16_t SignBitOfExponent = 0x8000;

inline TExtended MaxFinite() { return X87(0x7FFE, ~std::uint64_t{0}); }
inline TExtended SmallestNormal() { return X87(0x0001, IntegerBit); }
inline TExtended SmallestDenormal() { return X87(0x0000, 1); }
inline TExtended Infinity() { return X87(0x7FFF, IntegerBit); }
// The quiet NaN nanl("") gives: positive, no payload.
inline TExtended QuietNan() { return X87(0x7FFF, IntegerBit | (IntegerBit >> 1)); }

// The neighbour of from in the direction of to, as std::nextafter on the
// x87 format: stepping the significand, carrying into the exponent, across
// the denormals and through zero.
inline TExtended NextAfter(TExtended from, TExtended to) {
  if (IsNan(from) || IsNan(to)) return from + to;
  if (from == to) return to;
  const bool toward = to > from;  // up
  if (from == 0) return toward ? SmallestDenormal() : -SmallestDenormal();
  const std::uint16_t sign = SignExponentOf(from) & SignBitOfExponent;
  std::int32_t exponent = SignExponentOf(from) & 0x7FFF;
  std::uint64_t significand = SignificandOf(from);
  // Away from zero when the step goes the way of the sign.
  if (toward == (sign == 0)) {
    if (exponent == 0x7FFF) return from;  // an infinity has no further neighbour
    if (++significand == 0) {
      significand = IntegerBit;
      ++exponent;
    } else if (exponent == 0 && significand == IntegerBit) {
      exponent = 1;  // from the largest denormal to the smallest normal
    }
  } else if (exponent == 0x7FFF) {
    return sign != 0 ? -MaxFinite() : MaxFinite();
  } else if (significand == IntegerBit && exponent > 1) {
    significand = ~std::uint64_t{0};
    --exponent;
  } else {
    if (significand == IntegerBit) exponent = 0;  // from the smallest normal to the largest denormal
    --significand;
  }
  return X87(static_cast<std::uint16_t>(sign | exponent), significand);
}

// The nearest value to a decimal literal "[-]digits[.digits][e[-]digits]",
// as the compiler reads 0.3L on the x87: for inputs to the model, whose
// tests do not test the conversion itself (text_conversion_test.cpp states
// its results as bits and exact quotients instead).
inline TExtended Decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  std::string digits;
  std::int64_t exponent = 0;
  bool fraction = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      fraction = true;
    } else {
      digits += text[i];
      if (fraction) --exponent;
    }
  }
  if (i < text.size()) exponent += std::stoll(std::string(text.substr(i + 1)));
  return ParseDecimal(digits, exponent, negative);
}

}  // namespace quarnel::testing
