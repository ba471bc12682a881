// Decimal and hexadecimal text for TSoftExtended, exact: the decimal
// conversions work on the exact binary and decimal values as big integers,
// so every rounding is correct however many digits it takes to decide.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model/soft_extended.h"

namespace quarnel {
namespace {

using TWide = unsigned __int128;

// A nonnegative integer in 32-bit limbs, least significant first, without
// high zero limbs (zero has none). Only what the conversions need, and
// quotients one bit at a time: they are short (a few dozen to a hundred
// bits), so that costs less than it would seem.
class TBig {
 public:
  TBig() = default;
  explicit TBig(std::uint64_t value) {
    for (; value != 0; value >>= 32) FLimbs.push_back(static_cast<std::uint32_t>(value));
  }

  bool IsZero() const { return FLimbs.empty(); }

  std::size_t BitLength() const {
    if (FLimbs.empty()) return 0;
    return 32 * FLimbs.size() - static_cast<std::size_t>(std::countl_zero(FLimbs.back()));
  }

  bool Bit(std::size_t index) const {
    const std::size_t limb = index / 32;
    return limb < FLimbs.size() && ((FLimbs[limb] >> (index % 32)) & 1) != 0;
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : FLimbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) FLimbs.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }

  void MultiplyByPowerOfFive(std::int64_t power) {
    constexpr std::uint32_t fiveToThe13 = 1220703125;  // the largest power of five in 32 bits
    for (; power >= 13; power -= 13) MultiplyAdd(fiveToThe13, 0);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(std::size_t bits) {
    if (FLimbs.empty() || bits == 0) return;
    const std::size_t limbs = bits / 32;
    const unsigned shift = bits % 32;
    if (shift != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : FLimbs) {
        const std::uint32_t next = limb >> (32 - shift);
        limb = (limb << shift) | carry;
        carry = next;
      }
      if (carry != 0) FLimbs.push_back(carry);
    }
    FLimbs.insert(FLimbs.begin(), limbs, 0);
  }

  void ShiftRightOne() {
    std::uint32_t carry = 0;
    for (std::size_t i = FLimbs.size(); i-- > 0;) {
      const std::uint32_t next = FLimbs[i] << 31;
      FLimbs[i] = (FLimbs[i] >> 1) | carry;
      carry = next;
    }
    Trim();
  }

  friend int Compare(const TBig& a, const TBig& b) {
    if (a.FLimbs.size() != b.FLimbs.size()) return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
    for (std::size_t i = a.FLimbs.size(); i-- > 0;) {
      if (a.FLimbs[i] != b.FLimbs[i]) return a.FLimbs[i] < b.FLimbs[i] ? -1 : 1;
    }
    return 0;
  }

  // *this -= other, other <= *this.
  void Subtract(const TBig& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < FLimbs.size(); ++i) {
      std::int64_t difference = std::int64_t{FLimbs[i]} - borrow - (i < other.FLimbs.size() ? other.FLimbs[i] : 0);
      borrow = difference < 0 ? 1 : 0;
      FLimbs[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
  }

  // Returns *this % divisor and leaves the quotient.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = FLimbs.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | FLimbs[i];
      FLimbs[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  std::string Decimal() const {
    if (FLimbs.empty()) return "0";
    TBig rest = *this;
    std::string reversed;
    while (!rest.IsZero()) {
      std::uint32_t chunk = rest.DivideSmall(1000000000);
      for (int i = 0; i < 9 && (chunk != 0 || !rest.IsZero()); ++i, chunk /= 10) {
        reversed.push_back(static_cast<char>('0' + chunk % 10));
      }
    }
    return std::string(reversed.rbegin(), reversed.rend());
  }

 private:
  void Trim() {
    while (!FLimbs.empty() && FLimbs.back() == 0) FLimbs.pop_back();
  }

  std::vector<std::uint32_t> FLimbs;
};

// floor(numerator / denominator), leaving the remainder in numerator;
// denominator nonzero. Long division one bit at a time, with a copy of the
// denominator shifted up to the numerator's top bit and down again.
TBig Divide(TBig& numerator, const TBig& denominator) {
  TBig quotient;
  if (Compare(numerator, denominator) < 0) return quotient;
  const std::size_t shift = numerator.BitLength() - denominator.BitLength();
  TBig shifted = denominator;
  shifted.ShiftLeft(shift);
  std::vector<bool> bits;  // most significant first
  for (std::size_t i = 0; i <= shift; ++i) {
    const bool fits = Compare(numerator, shifted) >= 0;
    if (fits) numerator.Subtract(shifted);
    bits.push_back(fits);
    shifted.ShiftRightOne();
  }
  quotient = TBig(0);
  for (std::size_t i = 0; i < bits.size(); i += 31) {
    std::uint32_t chunk = 0;
    const std::size_t count = std::min<std::size_t>(31, bits.size() - i);
    for (std::size_t k = 0; k < count; ++k) chunk = (chunk << 1) | (bits[i + k] ? 1 : 0);
    quotient.MultiplyAdd(static_cast<std::uint32_t>(1) << count, chunk);
  }
  return quotient;
}

}  // namespace

TSoftExtended TSoftExtended::ParseDecimal(std::string_view digits, std::int64_t exponent, bool negative) {
  const TSoftExtended zero = TSoftExtended::FromBits(0, negative ? 0x8000 : 0);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return zero;
  const std::size_t last = digits.find_last_not_of('0');
  // Trailing zeros only scale, and an exponent beyond any that matters is
  // clamped so that the bounds below cannot overflow.
  constexpr std::int64_t farAway = std::int64_t{1} << 40;
  exponent = std::clamp<std::int64_t>(exponent, -farAway, farAway);
  exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
  digits = digits.substr(first, last + 1 - first);
  const auto count = static_cast<std::int64_t>(digits.size());
  if (count > farAway) return zero;  // cannot happen in memory; keeps the sums below in range
  // The value lies in [10^(count - 1 + exponent), 10^(count + exponent)).
  // The largest finite value is about 1.19e4932, so from 10^4933 on the
  // result is infinite; half the smallest denormal is about 1.8e-4951, so
  // below 10^-4952 it rounds to zero. Only between the two is it worked
  // out exactly.
  if (count - 1 + exponent > 4932) return TSoftExtended::Infinity(negative);
  if (count + exponent <= -4952) return zero;

  TBig numerator;
  for (std::size_t i = 0; i < digits.size(); i += 9) {
    const std::size_t chunkSize = std::min<std::size_t>(9, digits.size() - i);
    std::uint32_t chunk = 0, scale = 1;
    for (std::size_t k = 0; k < chunkSize; ++k) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + k] - '0');
      scale *= 10;
    }
    numerator.MultiplyAdd(scale, chunk);
  }
  // value = numerator / denominator * 2^power, the 2s of 10^exponent kept
  // apart in the power.
  TBig denominator(1);
  std::int64_t power = exponent;
  if (exponent >= 0) {
    numerator.MultiplyByPowerOfFive(exponent);
  } else {
    denominator.MultiplyByPowerOfFive(-exponent);
  }
  // Scale so that the quotient has 67 or 68 bits: 64 kept, the round bit
  // and a little more, with the remainder as the sticky rest.
  const std::int64_t scale =
      67 - (static_cast<std::int64_t>(numerator.BitLength()) - static_cast<std::int64_t>(denominator.BitLength()));
  if (scale >= 0) {
    numerator.ShiftLeft(static_cast<std::size_t>(scale));
  } else {
    denominator.ShiftLeft(static_cast<std::size_t>(-scale));
  }
  power -= scale;
  const TBig quotient = Divide(numerator, denominator);
  const auto bits = static_cast<int>(quotient.BitLength());  // 67 or 68
  TWide wide = 0;
  for (int i = bits; i-- > 0;) wide = (wide << 1) | (quotient.Bit(static_cast<std::size_t>(i)) ? 1 : 0);
  wide <<= 128 - bits;
  if (!numerator.IsZero()) wide |= 1;
  const std::int64_t biased = bits - 1 + power + TSoftExtended::ExponentBias;
  return TSoftExtended::FromWide(negative, static_cast<std::int32_t>(biased), wide);
}

std::string FormatHex(TSoftExtended value) {
  const bool negative = SignBit(value);
  const std::string sign = negative ? "-" : "";
  if (IsNan(value)) return sign + "nan";
  if (IsInf(value)) return sign + "inf";
  const std::uint64_t significand = value.Significand();
  if (value.BiasedExponent() == 0 && significand == 0) return sign + "0x0p+0";
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string text = sign + "0x";
  text += hexDigits[significand >> 60];
  std::string fraction;
  for (int shift = 56; shift >= 0; shift -= 4) fraction += hexDigits[(significand >> shift) & 0xF];
  fraction.erase(fraction.find_last_not_of('0') + 1);
  if (!fraction.empty()) text += "." + fraction;
  // The leading digit holds four bits, hence the 3; denormals share the
  // smallest normal exponent.
  const std::int32_t exponent = std::max<std::int32_t>(value.BiasedExponent(), 1) - TSoftExtended::ExponentBias - 3;
  text += (exponent < 0 ? "p-" : "p+") + std::to_string(exponent < 0 ? -exponent : exponent);
  return text;
}

namespace {

// The value significand * 2^power scaled by 10^(digits - 1 - decimalExponent)
// and rounded to an integer, ties to even, in decimal.
std::string ScaledDigits(std::uint64_t significand, std::int64_t power, std::int64_t digits,
                         std::int64_t decimalExponent) {
  const std::int64_t scale = digits - 1 - decimalExponent;
  TBig numerator(significand), denominator(1);
  if (scale >= 0) {
    numerator.MultiplyByPowerOfFive(scale);
  } else {
    denominator.MultiplyByPowerOfFive(-scale);
  }
  const std::int64_t twos = power + scale;
  if (twos >= 0) {
    numerator.ShiftLeft(static_cast<std::size_t>(twos));
  } else {
    denominator.ShiftLeft(static_cast<std::size_t>(-twos));
  }
  TBig quotient = Divide(numerator, denominator);
  // Compare twice the remainder with the denominator: above half rounds up,
  // exactly half rounds to the even neighbour.
  numerator.ShiftLeft(1);
  const int half = Compare(numerator, denominator);
  if (half > 0 || (half == 0 && quotient.Bit(0))) quotient.MultiplyAdd(1, 1);
  return quotient.Decimal();
}

}  // namespace

std::string FormatGeneral(TSoftExtended value, int significantDigits) {
  const bool negative = SignBit(value);
  const std::string sign = negative ? "-" : "";
  if (IsNan(value)) return sign + "nan";
  if (IsInf(value)) return sign + "inf";
  // As printf: a negative precision is taken as none given (6), and 0 as 1.
  const std::int64_t digits = significantDigits < 0 ? 6 : std::max(significantDigits, 1);
  const std::uint64_t significand = value.Significand();
  std::string text;
  std::int64_t decimalExponent = 0;
  if (significand == 0) {
    text = std::string(static_cast<std::size_t>(digits), '0');
  } else {
    const std::int64_t power =
        std::max<std::int64_t>(value.BiasedExponent(), 1) - TSoftExtended::ExponentBias - 63;
    // log10 of the value from its top bit: right or one too small, and
    // corrected by the digit count the rounding then gives (the rounding
    // can also carry into one more digit, as 9.99 to 10.0).
    const auto topBit = static_cast<std::int64_t>(63 - std::countl_zero(significand)) + power;
    decimalExponent = static_cast<std::int64_t>(std::floor(static_cast<double>(topBit) * 0.30102999566398120));
    for (;;) {
      text = ScaledDigits(significand, power, digits, decimalExponent);
      const auto length = static_cast<std::int64_t>(text.size());
      if (length == digits) break;
      decimalExponent += length > digits ? 1 : -1;
    }
  }
  std::string result = sign;
  const auto trimmed = [](std::string fraction) {
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return fraction.empty() ? fraction : "." + fraction;
  };
  if (decimalExponent < digits && decimalExponent >= -4) {
    if (decimalExponent >= 0) {
      const auto integerDigits = static_cast<std::size_t>(decimalExponent + 1);
      result += text.substr(0, integerDigits) + trimmed(text.substr(integerDigits));
    } else {
      result += "0" + trimmed(std::string(static_cast<std::size_t>(-decimalExponent - 1), '0') + text);
    }
  } else {
    result += text.substr(0, 1) + trimmed(text.substr(1));
    const std::int64_t magnitude = decimalExponent < 0 ? -decimalExponent : decimalExponent;
    result += decimalExponent < 0 ? "e-" : "e+";
    if (magnitude < 10) result += '0';
    result += std::to_string(magnitude);
  }
  return result;
}

}  // namespace quarnel
