#pragma once
// The x87 80-bit extended format in software: the model computes in it, and
// on x86-64 g++ gives it as long double, but elsewhere (ARM64, WebAssembly)
// long double is another format, so runs would drift apart from the first
// rounding on. Every operation here rounds once, to nearest with ties to
// even, at 64 bits of significand with the full 15-bit exponent, with the
// x87's answers to the corner cases (masked exceptions): gradual underflow,
// infinities on overflow, its default NaN ("real indefinite") for invalid
// operations and its way of choosing between NaN operands. The results are
// the same bits as the x87's, so a run on x86-64 with long double and one
// with this type elsewhere agree.
//
// Encodings the x87 itself no longer accepts (unnormals, pseudo-infinities,
// pseudo-NaNs: a nonzero exponent with the integer bit clear) are handled
// as the x87 handles them: invalid operands that give the default NaN and
// compare unordered. Pseudo-denormals (zero exponent, integer bit set) are
// read as the x87 reads them, as the denormal exponent with that
// significand. No operation ever produces any of these.
//
// Nothing here uses long double or the FPU, and the hot operations (+, -,
// *, comparisons, classification) are inline with a path for normal
// operands that avoids every special case.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Every operation rounds from an exact 128-bit intermediate.
#if !defined(__SIZEOF_INT128__)
#error "the software 80-bit type needs a 128-bit integer type (unsigned __int128)"
#endif

namespace quarnel {

class TSoftExtended {
 public:
  static constexpr std::int32_t ExponentBias = 16383;
  static constexpr std::uint16_t MaxExponent = 0x7FFF;  // infinities and NaNs
  static constexpr std::uint64_t IntegerBit = 0x8000000000000000ull;
  static constexpr std::uint64_t QuietBit = 0x4000000000000000ull;

  constexpr TSoftExtended() = default;  // +0
  // Implicit, as for long double, so that constants mix into expressions.
  // Every int32 and int64 value is exact in 64 bits of significand, and so
  // is every double, denormals included; a signalling NaN double comes in
  // quieted, as the x87's load does.
  TSoftExtended(std::int32_t value) : TSoftExtended(static_cast<std::int64_t>(value)) {}
  TSoftExtended(std::int64_t value);
  TSoftExtended(double value);

  // Any pattern: the significand with its explicit integer bit, and the sign
  // (bit 15) with the biased exponent, as the x87 stores the two in memory.
  static constexpr TSoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
    TSoftExtended result;
    result.FSignificand = significand;
    result.FSignExponent = signExponent;
    return result;
  }
  constexpr std::uint64_t Significand() const { return FSignificand; }
  constexpr std::uint16_t SignExponent() const { return static_cast<std::uint16_t>(FSignExponent); }
  constexpr std::uint16_t BiasedExponent() const { return static_cast<std::uint16_t>(FSignExponent & MaxExponent); }

  static constexpr TSoftExtended Infinity(bool negative = false) {
    return FromBits(IntegerBit, static_cast<std::uint16_t>(MaxExponent | (negative ? 0x8000 : 0)));
  }
  // What the x87 gives for an invalid operation.
  static constexpr TSoftExtended DefaultNan() { return FromBits(IntegerBit | QuietBit, 0xFFFF); }

  // sign * wide / 2^127 * 2^(biasedExponent - 16383) rounded once into the
  // format, where wide has bit 127 set and the exponent may lie outside the
  // range (the result is then denormal, zero or infinite): the last step of
  // every operation, open to the text conversions as well.
  static TSoftExtended FromWide(bool negative, std::int32_t biasedExponent, unsigned __int128 wide) {
    return RoundPack(negative, biasedExponent, wide);
  }

  // Decimal text to the format: significand digits (only '0'-'9', at least
  // one, any length, leading and trailing zeros allowed) times 10^exponent,
  // rounded once to nearest, ties to even, as strtold reads "d.dd...e<exp>"
  // (denormals, overflow to infinity, underflow to zero, the sign kept on
  // zero).
  static TSoftExtended ParseDecimal(std::string_view digits, std::int64_t exponent, bool negative);

  // Nearest double, ties to even, with double's exponent range: denormal
  // doubles, infinity on overflow, NaNs keep their sign and top payload bits
  // and come out quiet; as the x87's store to a 64-bit double.
  double ToDouble() const;
  // Nearest integer, ties to even, as llrintl. Outside the int64 range, and
  // for infinities and NaNs, the x87's "integer indefinite" INT64_MIN.
  std::int64_t ToInt64Rounded() const;

  // Inlined whole into the model's loops: a call per operation would cost
  // as much as the operation.
  [[gnu::always_inline]] friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return Add(a, b, 0); }
  [[gnu::always_inline]] friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
    return Add(a, b, 0x8000);
  }
  [[gnu::always_inline]] friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
    if (BothNormal(a, b)) [[likely]] {
      return MulNormalFast((a.FSignExponent ^ b.FSignExponent) & 0x8000,
                           static_cast<std::int32_t>(a.FSignExponent & MaxExponent), a.FSignificand,
                           static_cast<std::int32_t>(b.FSignExponent & MaxExponent), b.FSignificand);
    }
    // A zero times a normal number or a zero, as common in the model as
    // the zero sums, is the zero with the sign of the product.
    if ((a.IsZero() && (b.IsZero() || b.IsNormal())) || (b.IsZero() && a.IsNormal())) {
      return FromBits(0, static_cast<std::uint16_t>((a.FSignExponent ^ b.FSignExponent) & 0x8000));
    }
    return MulSlow(a, b);
  }
  friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);  // out of line: the divide dominates anyway
  // Flips the sign of everything, NaNs included, as the x87's fchs.
  constexpr TSoftExtended operator-() const {
    return FromBits(FSignificand, static_cast<std::uint16_t>(FSignExponent ^ 0x8000u));
  }
  constexpr TSoftExtended operator+() const { return *this; }

  [[gnu::always_inline]] TSoftExtended& operator+=(TSoftExtended other) { return *this = *this + other; }
  [[gnu::always_inline]] TSoftExtended& operator-=(TSoftExtended other) { return *this = *this - other; }
  [[gnu::always_inline]] TSoftExtended& operator*=(TSoftExtended other) { return *this = *this * other; }
  TSoftExtended& operator/=(TSoftExtended other) { return *this = *this / other; }

  // IEEE comparisons: NaNs (and the unsupported encodings) are unordered,
  // so every comparison with one is false but !=; -0 == +0.
  friend bool operator==(TSoftExtended a, TSoftExtended b) {
    return !a.Unordered() && !b.Unordered() && a.OrderKey() == b.OrderKey();
  }
  friend bool operator!=(TSoftExtended a, TSoftExtended b) { return !(a == b); }
  friend bool operator<(TSoftExtended a, TSoftExtended b) {
    return !a.Unordered() && !b.Unordered() && a.OrderKey() < b.OrderKey();
  }
  friend bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
  friend bool operator<=(TSoftExtended a, TSoftExtended b) {
    return !a.Unordered() && !b.Unordered() && a.OrderKey() <= b.OrderKey();
  }
  friend bool operator>=(TSoftExtended a, TSoftExtended b) { return b <= a; }

  friend bool IsFinite(TSoftExtended x) {
    const std::uint16_t exponent = x.BiasedExponent();
    return exponent != MaxExponent && (exponent == 0 || (x.FSignificand & IntegerBit) != 0);
  }
  friend bool IsInf(TSoftExtended x) { return x.BiasedExponent() == MaxExponent && x.FSignificand == IntegerBit; }
  // True for the unsupported encodings too, which compare unordered as
  // NaNs do (isnan on the x87 says the same).
  friend bool IsNan(TSoftExtended x) { return x.Unordered(); }
  friend bool SignBit(TSoftExtended x) { return x.Negative(); }

 private:
  using TWide = unsigned __int128;

  constexpr bool Negative() const { return (FSignExponent & 0x8000) != 0; }

  // Normal numbers only: exponent 1..0x7FFE with the integer bit set. One
  // test for the integer bits of both, since a negative AND needs both set.
  static bool BothNormal(TSoftExtended a, TSoftExtended b) {
    return (a.FSignExponent & MaxExponent) - 1 < MaxExponent - 1u &&
           (b.FSignExponent & MaxExponent) - 1 < MaxExponent - 1u &&
           static_cast<std::int64_t>(a.FSignificand & b.FSignificand) < 0;
  }

  bool Unordered() const {
    const std::uint16_t exponent = BiasedExponent();
    if (exponent == MaxExponent) return FSignificand != IntegerBit;
    return exponent != 0 && (FSignificand & IntegerBit) == 0;
  }

  // Signed magnitude as one number that orders like the values: the
  // exponent above the significand, the sign applied to the whole, so that
  // -0 and +0 meet at 0. A pseudo-denormal is the same value as the
  // smallest-exponent normal with its significand, hence the adjustment.
  __int128 OrderKey() const {
    std::uint16_t exponent = BiasedExponent();
    if (exponent == 0 && (FSignificand & IntegerBit) != 0) exponent = 1;
    const auto magnitude = static_cast<__int128>((static_cast<TWide>(exponent) << 64) | FSignificand);
    return Negative() ? -magnitude : magnitude;
  }

  static int LeadingZeros(TWide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
  }

  // Rounds sign * wide / 2^127 * 2^(exponent - bias), wide having bit 127
  // set, to the format. The bits of wide below the 64 kept ones decide the
  // rounding: the top one is the half, the rest only matter as nonzero.
  static TSoftExtended RoundPack(bool negative, std::int32_t exponent, TWide wide) {
    if (exponent >= 1 && exponent < MaxExponent) {
      auto significand = static_cast<std::uint64_t>(wide >> 64);
      const auto rest = static_cast<std::uint64_t>(wide);
      if (rest > IntegerBit || (rest == IntegerBit && (significand & 1) != 0)) {
        if (++significand == 0) {  // rounded up to the next power of two
          significand = IntegerBit;
          if (++exponent == MaxExponent) return Infinity(negative);
        }
      }
      return FromBits(significand, static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0)));
    }
    return RoundPackOutOfRange(negative, exponent, wide);
  }
  // Overflow and underflow: out of line, they are rare.
  [[gnu::cold]] static TSoftExtended RoundPackOutOfRange(bool negative, std::int32_t exponent, TWide wide);

  // Sum of two nonzero finite values given as normalised significands
  // (integer bit set) with exponents that may lie below 1 (denormals
  // normalised). Both are placed at bit 126 of a 128-bit number, so that a
  // carry has room and 63 bits stay below the kept ones; what falls off the
  // smaller one at a large exponent difference is kept as a sticky bit 0,
  // which is enough to round right even after a one-bit cancellation.
  [[gnu::noinline]] static TSoftExtended AddNormal(bool negativeA, std::int32_t exponentA, std::uint64_t significandA,
                                 bool negativeB, std::int32_t exponentB, std::uint64_t significandB) {
    if (exponentA < exponentB || (exponentA == exponentB && significandA < significandB)) {
      std::swap(negativeA, negativeB);
      std::swap(exponentA, exponentB);
      std::swap(significandA, significandB);
    }
    const TWide large = static_cast<TWide>(significandA) << 63;
    TWide small = static_cast<TWide>(significandB) << 63;
    const std::int32_t shift = exponentA - exponentB;
    if (shift >= 127) {
      small = 1;
    } else if (shift > 0) {
      small = (small >> shift) | ((small << (128 - shift)) != 0 ? 1 : 0);
    }
    TWide sum;
    if (negativeA == negativeB) {
      sum = large + small;
    } else {
      sum = large - small;
      if (sum == 0) return TSoftExtended();  // x - x is +0 when rounding to nearest
    }
    const int zeros = LeadingZeros(sum);
    return RoundPack(negativeA, exponentA + 1 - zeros, sum << zeros);
  }

  // Product of two nonzero finite values given as in AddNormal; the
  // 128-bit product is exact, so only RoundPack rounds.
  static TSoftExtended MulNormal(bool negative, std::int32_t exponentA, std::uint64_t significandA,
                                 std::int32_t exponentB, std::uint64_t significandB) {
    TWide product = static_cast<TWide>(significandA) * significandB;
    std::int32_t exponent = exponentA + exponentB - ExponentBias + 1;
    if ((product >> 127) == 0) {
      product <<= 1;
      --exponent;
    }
    return RoundPack(negative, exponent, product);
  }

  // mask all ones: ifSet, mask zero: ifClear.
  static constexpr std::uint64_t Select(std::uint64_t mask, std::uint64_t ifSet, std::uint64_t ifClear) {
    return ifClear ^ ((ifSet ^ ifClear) & mask);
  }

  // a + b, or a - b with flip 0x8000 (b's sign flipped).
  [[gnu::always_inline]] static TSoftExtended Add(TSoftExtended a, TSoftExtended b, std::uint32_t flip) {
    if (BothNormal(a, b)) [[likely]] {
      return AddNormalFast(a.FSignExponent, a.FSignificand, b.FSignExponent ^ flip, b.FSignificand);
    }
    return AddZeroOrSlow(a, FromBits(b.FSignificand, static_cast<std::uint16_t>(b.FSignExponent ^ flip)), b, flip);
  }
  // The model's sums start at 0 and x - x is 0, so a zero operand is too
  // common for the call to AddSlow. x + 0 is x exactly for a normal x,
  // and two zeros sum to -0 only when both are -0.
  [[gnu::always_inline]] static TSoftExtended AddZeroOrSlow(TSoftExtended a, TSoftExtended flippedB,
                                                            TSoftExtended b, std::uint32_t flip) {
    if (flippedB.IsZero()) {
      if (a.IsNormal()) return a;
      if (a.IsZero()) return FromBits(0, static_cast<std::uint16_t>(a.FSignExponent & flippedB.FSignExponent));
    } else if (a.IsZero() && flippedB.IsNormal()) {
      return flippedB;
    }
    return AddSlow(a, b, flip != 0);
  }
  bool IsZero() const { return FSignificand == 0 && BiasedExponent() == 0; }
  bool IsNormal() const {
    return static_cast<std::uint16_t>(BiasedExponent() - 1) < MaxExponent - 1 && (FSignificand & IntegerBit) != 0;
  }

  // AddNormal for two normal numbers, shaped for the model's sums, whose
  // signs and exponent differences follow no pattern a branch predictor
  // could learn: the order by magnitude, the sign and the shifts are
  // selects and shifts on 64-bit halves, and the only branches are for
  // what is rare there (exponents 64 or more apart, a cancellation of the
  // whole top half, a result outside the normal range). The window is the
  // one AddNormal uses, the larger at bit 126, and below 64 apart the
  // smaller fits in it whole, so the sum is exact before its one rounding.
  [[gnu::always_inline]] static TSoftExtended AddNormalFast(std::uint32_t signExponentA, std::uint64_t significandA,
                                                            std::uint32_t signExponentB,
                                                            std::uint64_t significandB) {
    const std::uint64_t exponentA = signExponentA & MaxExponent;
    const std::uint64_t exponentB = signExponentB & MaxExponent;
    // The selects as masks: written as conditionals, g++ makes a branch of
    // them, which mispredicts half the time here.
    const std::uint64_t swap = -static_cast<std::uint64_t>(((static_cast<TWide>(exponentA) << 64) | significandA) <
                                                           ((static_cast<TWide>(exponentB) << 64) | significandB));
    const std::uint64_t large = Select(swap, significandB, significandA);
    const std::uint64_t small = Select(swap, significandA, significandB);
    const std::uint64_t exponent = Select(swap, exponentB, exponentA);
    const std::uint64_t shift = exponent - Select(swap, exponentA, exponentB);
    const auto sign = static_cast<std::uint32_t>(Select(swap, signExponentB, signExponentA) & 0x8000);
    if (shift > 63) [[unlikely]] {
      return AddNormal((signExponentA & 0x8000) != 0, static_cast<std::int32_t>(exponentA), significandA,
                       (signExponentB & 0x8000) != 0, static_cast<std::int32_t>(exponentB), significandB);
    }
    // In 64-bit halves: g++ moves 128-bit values through memory here. The
    // larger's low half is its last bit alone; the smaller's halves come
    // from shifts in two steps, so that every count stays below 64.
    const std::uint64_t largeHigh = large >> 1;
    const std::uint64_t largeLow = large << 63;
    const std::uint64_t smallHigh = (small >> 1) >> shift;
    const std::uint64_t smallLow = small << (63 - shift);
    // The smaller's two's complement by mask when the signs differ, so
    // that one 128-bit addition serves both cases without a branch on the
    // signs, which are as likely to agree as not.
    const std::uint64_t negate = -static_cast<std::uint64_t>(((signExponentA ^ signExponentB) >> 15) & 1);
    const TWide sum = ((static_cast<TWide>(largeHigh) << 64) | largeLow) +
                      ((static_cast<TWide>(smallHigh ^ negate) << 64) | (smallLow ^ negate)) + (negate & 1);
    std::uint64_t high = static_cast<std::uint64_t>(sum >> 64);
    std::uint64_t low = static_cast<std::uint64_t>(sum);
    if (high == 0) [[unlikely]] {
      // x - x is +0 when rounding to nearest; otherwise a cancellation
      // deep enough that only the low half is left.
      if (low == 0) return TSoftExtended();
      return AddNormal((signExponentA & 0x8000) != 0, static_cast<std::int32_t>(exponentA), significandA,
                       (signExponentB & 0x8000) != 0, static_cast<std::int32_t>(exponentB), significandB);
    }
    const int zeros = std::countl_zero(high);
    high = (high << zeros) | ((low >> 1) >> (63 - zeros));
    low <<= zeros;
    return RoundPackFast(sign, static_cast<std::int32_t>(exponent) + 1 - zeros, high, low);
  }

  // The exact 128-bit product, as high and low halves.
  [[gnu::always_inline]] static std::pair<std::uint64_t, std::uint64_t> Product(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm__)
    // WebAssembly has no 64 x 64 -> 128 multiply, and the library's is a
    // call that returns through memory: four 32-bit products cost less.
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
#else
    const TWide product = static_cast<TWide>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#endif
  }

  // MulNormal for two normal numbers: the product of the significands is
  // at or above 2^126, and the one-bit normalisation is a shift by 0 or 1
  // instead of a branch.
  [[gnu::always_inline]] static TSoftExtended MulNormalFast(std::uint32_t sign, std::int32_t exponentA,
                                                            std::uint64_t significandA, std::int32_t exponentB,
                                                            std::uint64_t significandB) {
    auto [high, low] = Product(significandA, significandB);
    const std::uint32_t below = static_cast<std::uint32_t>(high >> 63) ^ 1;
    high = (high << below) | ((low >> 63) & below);
    low <<= below;
    return RoundPackFast(sign, exponentA + exponentB - ExponentBias + 1 - static_cast<std::int32_t>(below), high,
                         low);
  }

  // RoundPack of high:low, high having its top bit set, with the rounding
  // decision as arithmetic. A carry out of the significand leaves the
  // integer bit and one more in the exponent, which at the top of the
  // range is exactly the infinity.
  [[gnu::always_inline]] static TSoftExtended RoundPackFast(std::uint32_t sign, std::int32_t exponent,
                                                            std::uint64_t high, std::uint64_t low) {
    if (static_cast<std::uint32_t>(exponent - 1) >= MaxExponent - 1) [[unlikely]] {
      return RoundPackOutOfRange(sign != 0, exponent, (static_cast<TWide>(high) << 64) | low);
    }
    // low + 2^63 - 1 + the last kept bit carries exactly when low is above
    // the half, or at it with the last kept bit set.
    std::uint64_t discarded;
    const bool up = __builtin_add_overflow(low, 0x7FFFFFFFFFFFFFFFull + (high & 1), &discarded);
    std::uint64_t significand;
    const bool carry = __builtin_add_overflow(high, static_cast<std::uint64_t>(up), &significand);
    significand |= static_cast<std::uint64_t>(carry) << 63;
    TSoftExtended result;
    result.FSignificand = significand;
    result.FSignExponent = static_cast<std::uint32_t>(exponent + static_cast<std::int32_t>(carry)) | sign;
    return result;
  }

  [[gnu::cold]] static TSoftExtended AddSlow(TSoftExtended a, TSoftExtended b, bool subtract);
  [[gnu::cold]] static TSoftExtended MulSlow(TSoftExtended a, TSoftExtended b);

  std::uint64_t FSignificand = 0;
  // The 16 bits the x87 stores, in a full word: the hot paths work on it
  // without 16-bit operations, and the size is the same with the padding.
  std::uint32_t FSignExponent = 0;
};

// A plain value, as cheap to copy and store as the long double it replaces.
static_assert(std::is_trivially_copyable_v<TSoftExtended> && sizeof(TSoftExtended) <= 16);

// Declared here as well so that quarnel::IsFinite(x) finds them, not only
// a call that names no namespace.
bool IsFinite(TSoftExtended x);
bool IsInf(TSoftExtended x);
bool IsNan(TSoftExtended x);
bool SignBit(TSoftExtended x);


// As printf("%La") with glibc on x86-64: the top four bits of the
// significand as the digit before the point, e.g. 1 is "0x8p-3".
std::string FormatHex(TSoftExtended value);

// As printf("%.*Lg", significantDigits, value) with glibc in the C locale:
// rounded from the exact binary value, ties to even.
std::string FormatGeneral(TSoftExtended value, int significantDigits);

// The 10 bytes the x87 stores: the significand, then the sign with the
// exponent, both little-endian.
void StoreX87Bytes(TSoftExtended value, unsigned char* bytes);
TSoftExtended SoftFromX87Bytes(const unsigned char* bytes);

}  // namespace quarnel
