#pragma once
// Operands for checking TSoftExtended against the x87, shared by the tests
// and the soak program: uniform patterns miss nearly every interesting
// case (ties, cancellation, the edges of the range), so most draws aim at
// one of those on purpose.
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/soft_extended.h"

namespace quarnel::soft_extended_cases {

// The hardware comparisons need long double to be the x87 format.
inline constexpr bool HardwareIsX87 =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384;

// SplitMix64: deterministic, so a failure repeats.
class TCaseRandom {
 public:
  explicit TCaseRandom(std::uint64_t seed) : FState(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n), n >= 1 (the slight bias does not matter here).
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 32) % n); }
  bool Coin() { return (Next() >> 63) != 0; }

 private:
  std::uint64_t FState;
};

constexpr std::uint64_t IntegerBit = TSoftExtended::IntegerBit;
constexpr std::uint16_t MaxExponent = TSoftExtended::MaxExponent;

inline std::uint16_t WithSign(std::uint16_t exponent, bool negative) {
  return static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
}

// A significand with only its top `bits` bits free (integer bit set): sums
// and products of such numbers land exactly on ties and just beside them.
inline std::uint64_t ShortSignificand(TCaseRandom& random) {
  const std::uint32_t bits = 1 + random.Below(64);
  const std::uint64_t free = bits == 64 ? random.Next() : random.Next() & ~(~std::uint64_t{0} >> bits);
  return free | IntegerBit;
}

inline std::uint64_t AnySignificand(TCaseRandom& random) {
  switch (random.Below(4)) {
    case 0: return ShortSignificand(random);
    case 1: return IntegerBit | (random.Coin() ? random.Below(8) : ~std::uint64_t{0} - random.Below(8));
    default: return random.Next() | IntegerBit;
  }
}

inline TSoftExtended Special(TCaseRandom& random) {
  const bool negative = random.Coin();
  static constexpr struct {
    std::uint64_t Significand;
    std::uint16_t Exponent;
  } specials[] = {
      {0, 0},                                    // zero
      {1, 0},                                    // smallest denormal
      {IntegerBit - 1, 0},                       // largest denormal
      {IntegerBit >> 1, 0},                      // a round denormal
      {IntegerBit, 1},                           // smallest normal
      {~std::uint64_t{0}, MaxExponent - 1},      // largest finite
      {IntegerBit, MaxExponent - 1},             // largest power of two
      {IntegerBit, MaxExponent},                 // infinity
      {IntegerBit | TSoftExtended::QuietBit, MaxExponent},  // the default NaN (with either sign)
      {IntegerBit | TSoftExtended::QuietBit | 1, MaxExponent},  // quiet NaN
      {IntegerBit | 1, MaxExponent},             // signalling NaN
      {~std::uint64_t{0}, MaxExponent},          // quiet NaN with the largest payload
      {IntegerBit, 16383},                       // 1
      {IntegerBit | (IntegerBit >> 1), 16383},   // 1.5
      {~std::uint64_t{0}, 16382},                // 1 - 2^-64
      {IntegerBit | 1, 16383},                   // 1 + 2^-63
      {IntegerBit, 16383 + 63},                  // 2^63
      {~std::uint64_t{0}, 16383 + 62},           // 2^63 - 1/2
  };
  const auto& pick = specials[random.Below(sizeof specials / sizeof specials[0])];
  return TSoftExtended::FromBits(pick.Significand, WithSign(pick.Exponent, negative));
}

// Any valid encoding, most of them aimed at an edge of the format.
inline TSoftExtended Operand(TCaseRandom& random) {
  const bool negative = random.Coin();
  switch (random.Below(8)) {
    case 0: {  // uniform over the valid encodings
      const auto exponent = static_cast<std::uint16_t>(random.Below(MaxExponent + 1));
      std::uint64_t significand = random.Next();
      if (exponent == 0) {
        significand &= ~IntegerBit;
      } else {
        significand |= IntegerBit;
      }
      return TSoftExtended::FromBits(significand, WithSign(exponent, negative));
    }
    case 1: return Special(random);
    case 2: {  // denormal with any number of leading zeros
      const std::uint64_t significand = (random.Next() | 1) >> (1 + random.Below(63));
      return TSoftExtended::FromBits(significand, WithSign(0, negative));
    }
    case 3: {  // near the bottom of the normal range
      const auto exponent = static_cast<std::uint16_t>(1 + random.Below(80));
      return TSoftExtended::FromBits(AnySignificand(random), WithSign(exponent, negative));
    }
    case 4: {  // near the top
      const auto exponent = static_cast<std::uint16_t>(MaxExponent - 1 - random.Below(80));
      return TSoftExtended::FromBits(AnySignificand(random), WithSign(exponent, negative));
    }
    default: {  // moderate numbers, where the model computes
      const auto exponent = static_cast<std::uint16_t>(16383 - 70 + random.Below(140));
      return TSoftExtended::FromBits(AnySignificand(random), WithSign(exponent, negative));
    }
  }
}

enum class EOperation { Add, Subtract, Multiply, Divide };

// A second operand chosen for the first: independent, or close in
// magnitude (cancellation), or at an exponent difference around the
// significand width (ties and sticky bits), or placing the result near the
// overflow or underflow threshold.
inline TSoftExtended Partner(TCaseRandom& random, TSoftExtended first, EOperation operation) {
  const bool negative = random.Coin();
  const std::int32_t exponent = first.BiasedExponent();
  const auto clamp = [](std::int32_t e) {
    return static_cast<std::uint16_t>(e < 1 ? 1 : (e > MaxExponent - 1 ? MaxExponent - 1 : e));
  };
  if (exponent == 0 || exponent == MaxExponent) return Operand(random);
  switch (random.Below(6)) {
    case 0: {  // a few units apart
      const std::uint64_t delta = random.Below(5);
      const std::uint64_t significand =
          random.Coin() ? first.Significand() + delta : first.Significand() - delta;
      if ((significand & IntegerBit) == 0) return Operand(random);
      return TSoftExtended::FromBits(significand, WithSign(static_cast<std::uint16_t>(exponent), negative));
    }
    case 1: {  // exponents up to ~70 apart, short significands: ties
      const std::int32_t shift = static_cast<std::int32_t>(random.Below(141)) - 70;
      return TSoftExtended::FromBits(ShortSignificand(random), WithSign(clamp(exponent + shift), negative));
    }
    case 2: {  // the result near the overflow or underflow threshold
      const std::int32_t target = (random.Coin() ? MaxExponent : 0) + static_cast<std::int32_t>(random.Below(141)) - 70;
      std::int32_t e = 0;
      switch (operation) {
        case EOperation::Multiply: e = target - exponent + 16383; break;
        case EOperation::Divide: e = exponent - target + 16383; break;
        default: e = target; break;
      }
      return TSoftExtended::FromBits(AnySignificand(random), WithSign(clamp(e), negative));
    }
    default: return Operand(random);
  }
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
// The 10 bytes of an x87 long double and back.
inline long double ToHardware(TSoftExtended value) {
  long double result = 0;
  const std::uint64_t significand = value.Significand();
  const std::uint16_t signExponent = value.SignExponent();
  std::memcpy(&result, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&result) + 8, &signExponent, 2);
  return result;
}

inline TSoftExtended FromHardware(long double value) {
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &value, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return TSoftExtended::FromBits(significand, signExponent);
}
#endif

}  // namespace quarnel::soft_extended_cases
