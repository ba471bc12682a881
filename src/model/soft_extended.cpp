// The x87 extended format in software: the slow paths (zeros, denormals,
// infinities, NaNs, overflow and underflow), division and the conversions.
#include "model/soft_extended.h"

#include <bit>
#include <cstring>
#include <limits>

namespace quarnel {
namespace {

using TWide = unsigned __int128;

enum class EKind { Zero, Finite, Infinite, Nan, Unsupported };

// A value taken apart: finite nonzero ones with the significand normalised
// (integer bit set) and the biased exponent lowered below 1 for denormals.
struct TParts {
  EKind Kind;
  bool Negative;
  std::int32_t Exponent;
  std::uint64_t Significand;
};

TParts Unpack(TSoftExtended value) {
  const bool negative = SignBit(value);
  const std::int32_t exponent = value.BiasedExponent();
  const std::uint64_t significand = value.Significand();
  const bool integerBit = (significand & TSoftExtended::IntegerBit) != 0;
  if (exponent == TSoftExtended::MaxExponent) {
    if (!integerBit) return {EKind::Unsupported, negative, exponent, significand};
    if (significand == TSoftExtended::IntegerBit) return {EKind::Infinite, negative, exponent, significand};
    return {EKind::Nan, negative, exponent, significand};
  }
  if (exponent == 0) {
    if (significand == 0) return {EKind::Zero, negative, 0, 0};
    // Denormals, and pseudo-denormals, are worth 2^(1 - bias) per unit of
    // the integer bit, the same as the smallest normal exponent.
    const int zeros = std::countl_zero(significand);
    return {EKind::Finite, negative, 1 - zeros, significand << zeros};
  }
  if (!integerBit) return {EKind::Unsupported, negative, exponent, significand};
  return {EKind::Finite, negative, exponent, significand};
}

bool IsSignalling(std::uint64_t significand) { return (significand & TSoftExtended::QuietBit) == 0; }

TSoftExtended Quiet(TSoftExtended nan) {
  return TSoftExtended::FromBits(nan.Significand() | TSoftExtended::QuietBit, nan.SignExponent());
}

// The x87's choice when an operand is a NaN: a quiet NaN before a
// signalling one, else the larger significand, and at equal significands
// the positive one; the chosen NaN comes out quiet. Unsupported encodings
// beat NaNs: they give the default NaN. Returns false when neither operand
// is a NaN or unsupported.
bool PickNan(TSoftExtended a, const TParts& partsA, TSoftExtended b, const TParts& partsB, TSoftExtended& result) {
  if (partsA.Kind == EKind::Unsupported || partsB.Kind == EKind::Unsupported) {
    result = TSoftExtended::DefaultNan();
    return true;
  }
  const bool nanA = partsA.Kind == EKind::Nan;
  const bool nanB = partsB.Kind == EKind::Nan;
  if (!nanA && !nanB) return false;
  if (!nanB) {
    result = Quiet(a);
  } else if (!nanA) {
    result = Quiet(b);
  } else if (IsSignalling(partsA.Significand) != IsSignalling(partsB.Significand)) {
    result = Quiet(IsSignalling(partsA.Significand) ? b : a);
  } else if (partsA.Significand != partsB.Significand) {
    result = Quiet(partsA.Significand > partsB.Significand ? a : b);
  } else {
    result = Quiet(partsA.Negative ? b : a);
  }
  return true;
}

TSoftExtended Zero(bool negative) { return TSoftExtended::FromBits(0, negative ? 0x8000 : 0); }

// A finite value again, normalised: a pseudo-denormal operand comes out as
// the normal number it stands for, as on the x87.
TSoftExtended Repack(const TParts& parts) {
  return TSoftExtended::FromWide(parts.Negative, parts.Exponent, static_cast<TWide>(parts.Significand) << 64);
}

// significand / 2^shift rounded to nearest, ties to even.
std::uint64_t RoundRightShift(std::uint64_t significand, int shift) {
  if (shift == 0) return significand;
  if (shift > 64) return 0;  // below a quarter
  if (shift == 64) return significand > TSoftExtended::IntegerBit ? 1 : 0;
  const std::uint64_t kept = significand >> shift;
  const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
}

}  // namespace

TSoftExtended::TSoftExtended(std::int64_t value) {
  if (value == 0) return;
  const bool negative = value < 0;
  // Unsigned negation: INT64_MIN has no positive twin.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int zeros = std::countl_zero(magnitude);
  FSignificand = magnitude << zeros;
  FSignExponent = static_cast<std::uint16_t>((ExponentBias + 63 - zeros) | (negative ? 0x8000 : 0));
}

TSoftExtended::TSoftExtended(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint16_t sign = (bits >> 63) != 0 ? 0x8000 : 0;
  const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    // The x87 quiets a signalling NaN as it loads it.
    FSignificand = fraction == 0 ? IntegerBit : IntegerBit | QuietBit | (fraction << 11);
    FSignExponent = MaxExponent | sign;
  } else if (exponent == 0) {
    FSignExponent = sign;
    if (fraction != 0) {  // a denormal double is a normal extended value
      const int zeros = std::countl_zero(fraction);
      FSignificand = fraction << zeros;
      FSignExponent = static_cast<std::uint16_t>((ExponentBias - 1011 - zeros) | sign);
    }
  } else {
    FSignificand = IntegerBit | (fraction << 11);
    FSignExponent = static_cast<std::uint16_t>((exponent - 1023 + ExponentBias) | sign);
  }
}

double TSoftExtended::ToDouble() const {
  const TParts parts = Unpack(*this);
  const std::uint64_t sign = parts.Negative ? std::uint64_t{1} << 63 : 0;
  std::uint64_t bits = sign;
  switch (parts.Kind) {
    case EKind::Zero:
      break;
    case EKind::Infinite:
      bits |= std::uint64_t{0x7FF} << 52;
      break;
    case EKind::Nan:  // the top payload bits, quiet
      bits |= (std::uint64_t{0xFFF} << 51) | ((parts.Significand >> 11) & ((std::uint64_t{1} << 51) - 1));
      break;
    case EKind::Unsupported:
      bits = 0xFFF8000000000000ull;
      break;
    case EKind::Finite: {
      const std::int32_t exponent = parts.Exponent - ExponentBias + 1023;
      if (exponent >= 1) {
        std::uint64_t kept = RoundRightShift(parts.Significand, 11);
        std::uint64_t biased = static_cast<std::uint64_t>(exponent);
        if (kept >> 53 != 0) {
          kept >>= 1;
          ++biased;
        }
        bits |= biased >= 0x7FF ? std::uint64_t{0x7FF} << 52
                                : (biased << 52) | (kept & ((std::uint64_t{1} << 52) - 1));
      } else {
        // Denormal double: a carry into bit 52 makes it the smallest normal,
        // which is the right encoding as it stands.
        const std::int32_t shift = 12 - exponent;
        bits |= shift > 64 ? 0 : RoundRightShift(parts.Significand, shift);
      }
      break;
    }
  }
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

std::int64_t TSoftExtended::ToInt64Rounded() const {
  constexpr std::int64_t indefinite = std::numeric_limits<std::int64_t>::min();
  const TParts parts = Unpack(*this);
  if (parts.Kind == EKind::Zero) return 0;
  if (parts.Kind != EKind::Finite) return indefinite;
  const std::int32_t power = parts.Exponent - ExponentBias;  // of the integer bit
  if (power >= 63) return indefinite;  // -2^63 itself too, which is the same bits
  const std::int32_t shift = 63 - power;
  const std::uint64_t magnitude = shift > 64 ? 0 : RoundRightShift(parts.Significand, shift);
  if (magnitude >> 63 != 0) return indefinite;
  return parts.Negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

TSoftExtended TSoftExtended::RoundPackOutOfRange(bool negative, std::int32_t exponent, TWide wide) {
  if (exponent >= MaxExponent) return Infinity(negative);
  // Gradual underflow: shift down to the denormal exponent, keeping what
  // falls off as a sticky bit, and round once there. A carry into the
  // integer bit makes the smallest normal number.
  const std::int32_t shift = 1 - exponent;
  if (shift >= 128) {
    wide = 1;
  } else {
    wide = (wide >> shift) | ((wide << (128 - shift)) != 0 ? 1 : 0);
  }
  auto significand = static_cast<std::uint64_t>(wide >> 64);
  const auto rest = static_cast<std::uint64_t>(wide);
  if (rest > IntegerBit || (rest == IntegerBit && (significand & 1) != 0)) ++significand;
  const std::uint16_t biased = (significand & IntegerBit) != 0 ? 1 : 0;
  return FromBits(significand, static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)));
}

TSoftExtended TSoftExtended::AddSlow(TSoftExtended a, TSoftExtended b, bool subtract) {
  const TParts partsA = Unpack(a);
  TParts partsB = Unpack(b);
  TSoftExtended nan;
  if (PickNan(a, partsA, b, partsB, nan)) return nan;  // before the sign flip: fsub keeps the NaN's sign
  partsB.Negative = partsB.Negative != subtract;
  if (partsA.Kind == EKind::Infinite || partsB.Kind == EKind::Infinite) {
    if (partsA.Kind == EKind::Infinite && partsB.Kind == EKind::Infinite && partsA.Negative != partsB.Negative)
      return DefaultNan();
    return Infinity(partsA.Kind == EKind::Infinite ? partsA.Negative : partsB.Negative);
  }
  if (partsA.Kind == EKind::Zero && partsB.Kind == EKind::Zero) return Zero(partsA.Negative && partsB.Negative);
  if (partsA.Kind == EKind::Zero) return Repack(partsB);
  if (partsB.Kind == EKind::Zero) return Repack(partsA);
  return AddNormal(partsA.Negative, partsA.Exponent, partsA.Significand, partsB.Negative, partsB.Exponent,
                   partsB.Significand);
}

TSoftExtended TSoftExtended::MulSlow(TSoftExtended a, TSoftExtended b) {
  const TParts partsA = Unpack(a);
  const TParts partsB = Unpack(b);
  TSoftExtended nan;
  if (PickNan(a, partsA, b, partsB, nan)) return nan;
  const bool negative = partsA.Negative != partsB.Negative;
  if (partsA.Kind == EKind::Infinite || partsB.Kind == EKind::Infinite) {
    if (partsA.Kind == EKind::Zero || partsB.Kind == EKind::Zero) return DefaultNan();
    return Infinity(negative);
  }
  if (partsA.Kind == EKind::Zero || partsB.Kind == EKind::Zero) return Zero(negative);
  return MulNormal(negative, partsA.Exponent, partsA.Significand, partsB.Exponent, partsB.Significand);
}

TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
  const TParts partsA = Unpack(a);
  const TParts partsB = Unpack(b);
  TSoftExtended nan;
  if (PickNan(a, partsA, b, partsB, nan)) return nan;
  const bool negative = partsA.Negative != partsB.Negative;
  if (partsA.Kind == EKind::Infinite) {
    return partsB.Kind == EKind::Infinite ? TSoftExtended::DefaultNan() : TSoftExtended::Infinity(negative);
  }
  if (partsB.Kind == EKind::Infinite) return Zero(negative);
  if (partsB.Kind == EKind::Zero) {
    return partsA.Kind == EKind::Zero ? TSoftExtended::DefaultNan() : TSoftExtended::Infinity(negative);
  }
  if (partsA.Kind == EKind::Zero) return Zero(negative);
  // The quotient of the significands lies in (1/2, 2): 64 or 65 bits of it
  // from one 128-by-64 division; at 64 one more bit comes from the
  // remainder, so that the round bit is always a quotient bit, and a
  // nonzero remainder is the sticky bit.
  const std::uint64_t divisor = partsB.Significand;
  const TWide dividend = static_cast<TWide>(partsA.Significand) << 64;
  TWide quotient = dividend / divisor;
  TWide remainder = dividend - quotient * divisor;
  std::int32_t exponent = partsA.Exponent - partsB.Exponent + TSoftExtended::ExponentBias;
  if ((quotient >> 64) == 0) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
    --exponent;
  }
  return TSoftExtended::FromWide(negative, exponent, (quotient << 63) | (remainder != 0 ? 1 : 0));
}

void StoreX87Bytes(TSoftExtended value, unsigned char* bytes) {
  const std::uint64_t significand = value.Significand();
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  bytes[8] = static_cast<unsigned char>(value.SignExponent());
  bytes[9] = static_cast<unsigned char>(value.SignExponent() >> 8);
}

TSoftExtended SoftFromX87Bytes(const unsigned char* bytes) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  return TSoftExtended::FromBits(significand, static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8)));
}

}  // namespace quarnel
