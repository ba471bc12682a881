// TSoftExtended against the x87 itself, bit for bit, on millions of
// operands aimed at the edges of the format; and its text against glibc's
// strtold and printf. The hardware comparisons only compile where long
// double is the x87 format; the tables that state results outright run
// everywhere.
#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <clocale>
#include <locale.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/soft_extended.h"
#include "soft_extended_cases.h"

// The case counts per operation; the sanitizer and unoptimised builds
// take fewer, since they run some thirty times slower.
#ifndef QUARNEL_SOFT_EXTENDED_CASES
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
#define QUARNEL_SOFT_EXTENDED_CASES 2000000
#else
// A value defined on the compiler command line wins over both defaults. The slower tests divide
// this number, so 300000 leaves 15000 rounds where they take a twentieth and 1500 where they take
// a two-hundredth.
#define QUARNEL_SOFT_EXTENDED_CASES 300000
#endif
#endif

namespace quarnel {
namespace {

using namespace soft_extended_cases;

// Sign and exponent as four hex digits, then the significand as sixteen, so 1 reads
// 3FFF:8000000000000000. The two halves can be passed back to FromBits to replay a reported case.
std::string Hex(TSoftExtended value) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, value.SignExponent(), value.Significand());
  return text;
}

// Stops a random sweep after a few reported failures: one bug would
// otherwise print millions of lines.
class TFailureLimit {
 public:
  // True for the first ten calls. The eleventh returns false and makes Exhausted true, which ends
  // the sweep. Callers put it after the mismatch test in an &&, so that matching cases are not
  // counted.
  bool Report() { return ++FCount <= 10; }
  bool Exhausted() const { return FCount > 10; }

 private:
  int FCount = 0;
};

// Results stated outright, independent of the hardware.
TEST(SoftExtended, KnownResults) {
  const TSoftExtended one(1), two(2), three(3);
  const TSoftExtended smallestDenormal = TSoftExtended::FromBits(1, 0);
  const TSoftExtended largest = TSoftExtended::FromBits(~std::uint64_t{0}, 0x7FFE);
  const TSoftExtended inf = TSoftExtended::Infinity();
  const TSoftExtended zero;
  // Every result is computed by the software operators while the table is built; the other two
  // columns hold the expected encoding. For 1/3, 0x3FFD is 2 below the bias 0x3FFF, so the value
  // is 2^-2 times a significand of about 1.333.
  const struct {
    TSoftExtended Result;
    std::uint64_t Significand;
    std::uint16_t SignExponent;
  } cases[] = {
      {one + two, 0xC000000000000000ull, 0x4000},
      {one / three, 0xAAAAAAAAAAAAAAABull, 0x3FFD},   // rounded up
      {two / three, 0xAAAAAAAAAAAAAAABull, 0x3FFE},
      {one - one, 0, 0x0000},                          // x - x is +0
      {-zero - zero, 0, 0x8000},
      {-zero + zero, 0, 0x0000},
      {smallestDenormal * TSoftExtended(0.5), 0, 0x0000},  // a tie, to the even zero
      {smallestDenormal * TSoftExtended(1.5), 2, 0x0000},  // a tie, to the even two
      {largest + largest, 0x8000000000000000ull, 0x7FFF},  // overflow to infinity
      {inf - inf, 0xC000000000000000ull, 0xFFFF},          // invalid: the default NaN
      {zero * inf, 0xC000000000000000ull, 0xFFFF},
      {zero / zero, 0xC000000000000000ull, 0xFFFF},
      {-one / zero, 0x8000000000000000ull, 0xFFFF},
      {TSoftExtended(std::int64_t{-1} << 63), 0x8000000000000000ull, 0xC03E},
      {TSoftExtended(0.1), 0xCCCCCCCCCCCCD000ull, 0x3FFB},
      {TSoftExtended(0x1p-1074), 0x8000000000000000ull, 0x3BCD},  // the smallest denormal double
      {TSoftExtended::FromBits(0x8000000000000000ull, 0) + zero, 0x8000000000000000ull, 0x0001},  // pseudo-denormal
      {TSoftExtended::FromBits(0x4000000000000000ull, 0x3FFF) + one, 0xC000000000000000ull, 0xFFFF},  // unnormal
  };
  for (const auto& c : cases) {
    // Comparing the hex text compares the bits. With == a correct NaN would fail against itself,
    // and -0 would pass for +0.
    EXPECT_EQ(Hex(c.Result), Hex(TSoftExtended::FromBits(c.Significand, c.SignExponent)));
  }
}

TEST(SoftExtended, KnownConversionsAndComparisons) {
  const TSoftExtended nan = TSoftExtended::DefaultNan();
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  // A NaN is unordered, so both tests are false and >= cannot be written as the negation of <.
  EXPECT_FALSE(nan < TSoftExtended(1) || nan >= TSoftExtended(1));
  EXPECT_TRUE(TSoftExtended() == -TSoftExtended());
  EXPECT_TRUE(TSoftExtended(-2) < TSoftExtended(-1));
  // An exponent field of 0 scales like a field of 1, so with the integer bit set both encodings
  // mean 2^-16382.
  EXPECT_TRUE(TSoftExtended::FromBits(0x8000000000000000ull, 0) == TSoftExtended::FromBits(0x8000000000000000ull, 1));
  // Both inputs are ties and go to the even neighbour: 2.5 down to 2, -3.5 away from zero to -4.
  EXPECT_EQ(TSoftExtended(2.5).ToInt64Rounded(), 2);
  EXPECT_EQ(TSoftExtended(-3.5).ToInt64Rounded(), -4);
  // 2^63 is one more than the largest int64. Out of range values and NaN both give the minimum,
  // which is the x87's answer for an integer it cannot represent.
  EXPECT_EQ(TSoftExtended(0x1p63).ToInt64Rounded(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(nan.ToInt64Rounded(), std::numeric_limits<std::int64_t>::min());
  // Narrowing drops the low 11 bits of the significand, here 0x2AB. That is under the half, 0x400,
  // so it rounds down to the same double that direct division gives.
  EXPECT_EQ((TSoftExtended(1) / TSoftExtended(3)).ToDouble(), 1.0 / 3.0);
  // The value is 2^1024 - 2^960. The largest double is 2^1024 - 2^971 and the tie above it is
  // 2^1024 - 2^970, so this lies past the tie and rounds to infinity.
  EXPECT_EQ(TSoftExtended::FromBits(~std::uint64_t{0}, 0x43FE).ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(IsFinite(TSoftExtended(1e308)) && !IsFinite(TSoftExtended::Infinity()) && !IsFinite(nan));
  EXPECT_TRUE(IsInf(-TSoftExtended::Infinity()) && !IsInf(nan) && IsNan(nan) && SignBit(nan));
}


TEST(SoftExtended, KnownText) {
  const TSoftExtended third = TSoftExtended(1) / TSoftExtended(3);
  const struct {
    // Held as std::string, so that EXPECT_EQ below compares characters and not pointers.
    std::string Actual;
    const char* Expected;
  } cases[] = {
      {FormatHex(TSoftExtended(1)), "0x8p-3"},
      {FormatHex(third), "0xa.aaaaaaaaaaaaaabp-5"},
      {FormatHex(-TSoftExtended()), "-0x0p+0"},
      {FormatHex(TSoftExtended::FromBits(3, 0)), "0x0.000000000000003p-16385"},
      {FormatHex(TSoftExtended::DefaultNan()), "-nan"},
      {FormatHex(TSoftExtended::Infinity()), "inf"},
      {FormatGeneral(third, 21), "0.333333333333333333342"},
      {FormatGeneral(third, 17), "0.33333333333333333"},
      {FormatGeneral(third, 40), "0.3333333333333333333423683514373792036167"},
      {FormatGeneral(TSoftExtended(123456789), 6), "1.23457e+08"},
      {FormatGeneral(-TSoftExtended(), 3), "-0"},
      {FormatGeneral(TSoftExtended(99999.5), 5), "1e+05"},   // rounds up into one more digit
      {FormatGeneral(TSoftExtended(9.96), 2), "10"},
      {FormatGeneral(TSoftExtended(2.5), 1), "2"},           // an exact tie, to even
      {FormatGeneral(TSoftExtended(0.0001), 3), "0.0001"},
      {FormatGeneral(TSoftExtended(0.00001), 3), "1e-05"},
      {FormatGeneral(TSoftExtended::FromBits(~std::uint64_t{0}, 0x7FFE), 17), "1.1897314953572318e+4932"},
      {FormatGeneral(TSoftExtended::FromBits(3, 0), 21), "1.09355985956474238076e-4950"},
      {FormatGeneral(-TSoftExtended::Infinity(), 21), "-inf"},
      {FormatGeneral(TSoftExtended::ParseDecimal("1", -4950, false), 21), "1.09355985956474238076e-4950"},
      {FormatHex(TSoftExtended::ParseDecimal("18", -4952, true)), "-0x0p+0"},           // below half the smallest denormal
      {FormatHex(TSoftExtended::ParseDecimal("19", -4952, false)), "0x0.000000000000001p-16385"},  // above it
      {FormatHex(TSoftExtended::ParseDecimal("1", 4933, false)), "inf"},
      {FormatHex(TSoftExtended::ParseDecimal("00012500", -5, false)), "0x8p-6"},
      {FormatHex(TSoftExtended::ParseDecimal("1", 100000, true)), "-inf"},
      {FormatHex(TSoftExtended::ParseDecimal("1", -100000, false)), "0x0p+0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

// Only where long double is the x87 format: 64 bits of significand.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

constexpr std::uint32_t Cases = QUARNEL_SOFT_EXTENDED_CASES;

// Equality of encodings, not of values: the sign of a zero and the payload of a NaN both count.
bool SameBits(TSoftExtended a, TSoftExtended b) {
  return a.Significand() == b.Significand() && a.SignExponent() == b.SignExponent();
}


// The x87 through volatile operands, so that nothing is folded at compile
// time by the compiler's own arithmetic.
long double Hardware(EOperation operation, long double a, long double b) {
  // The result is returned as long double, so it keeps all 64 bits of significand until
  // FromHardware reads them.
  volatile long double x = a, y = b;
  switch (operation) {
    case EOperation::Add: return x + y;
    case EOperation::Subtract: return x - y;
    case EOperation::Multiply: return x * y;
    case EOperation::Divide: return x / y;
  }
  return 0;
}

// The software counterpart of Hardware. The cases of the two switches must stay paired, or the
// sweeps would compare different operations.
TSoftExtended Soft(EOperation operation, TSoftExtended a, TSoftExtended b) {
  switch (operation) {
    case EOperation::Add: return a + b;
    case EOperation::Subtract: return a - b;
    case EOperation::Multiply: return a * b;
    case EOperation::Divide: return a / b;
  }
  return {};
}

// Carries no state of its own; it exists so that each TEST_P below runs once for every operation
// listed in the instantiation.
class SoftExtendedArithmetic : public testing::TestWithParam<EOperation> {};

TEST_P(SoftExtendedArithmetic, MatchesTheX87BitForBit) {
  const EOperation operation = GetParam();
  // Adding the operation to the seed gives each one its own sequence, which is the same on the
  // next run.
  TCaseRandom random(0x5EED0000 + static_cast<std::uint64_t>(operation));
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases && !failures.Exhausted(); ++i) {
    const TSoftExtended a = Operand(random);
    // Partner needs the first operand, and the operation too: to bring a product near overflow it
    // subtracts the first exponent from the target, while for a quotient it subtracts the target
    // from the first exponent.
    const TSoftExtended b = Partner(random, a, operation);
    const TSoftExtended expected = FromHardware(Hardware(operation, ToHardware(a), ToHardware(b)));
    const TSoftExtended actual = Soft(operation, a, b);
    if (!SameBits(actual, expected) && failures.Report()) {
      // The number after "op" is the enumerator's value: 0 add, 1 subtract, 2 multiply, 3 divide.
      ADD_FAILURE() << Hex(a) << " op" << static_cast<int>(operation) << ' ' << Hex(b) << ": " << Hex(actual)
                    << " instead of " << Hex(expected);
    }
  }
}

// Compares the software with itself, not with the hardware. A thousand cases will do here, since
// the arithmetic proper is checked by the sweep above.
TEST_P(SoftExtendedArithmetic, CompoundAssignmentIsTheSameOperation) {
  const EOperation operation = GetParam();
  TCaseRandom random(0xC0C0 + static_cast<std::uint64_t>(operation));
  for (int i = 0; i < 1000; ++i) {
    const TSoftExtended a = Operand(random);
    const TSoftExtended b = Partner(random, a, operation);
    TSoftExtended compound = a;
    switch (operation) {
      case EOperation::Add: compound += b; break;
      case EOperation::Subtract: compound -= b; break;
      case EOperation::Multiply: compound *= b; break;
      case EOperation::Divide: compound /= b; break;
    }
    // ASSERT leaves the test at the first mismatch, so no failure limit is needed.
    ASSERT_TRUE(SameBits(compound, Soft(operation, a, b))) << Hex(a) << ' ' << Hex(b);
  }
}

// Supplies the last part of the test name. GoogleTest wants these names non-empty, unique and
// alphanumeric, so a new enumerator needs its own case here.
std::string OperationName(const testing::TestParamInfo<EOperation>& operation) {
  switch (operation.param) {
    case EOperation::Add: return "Add";
    case EOperation::Subtract: return "Subtract";
    case EOperation::Multiply: return "Multiply";
    case EOperation::Divide: return "Divide";
  }
  return "";
}

// Without this the TEST_P bodies would not run. A new operation must be added to the list as well
// as to the switches above.
INSTANTIATE_TEST_SUITE_P(Operations, SoftExtendedArithmetic,
                         testing::Values(EOperation::Add, EOperation::Subtract, EOperation::Multiply,
                                         EOperation::Divide),
                         OperationName);

// Unnormals, pseudo-infinities, pseudo-NaNs and pseudo-denormals as
// operands: never produced, but the x87 answers them, and so does this.
TEST(SoftExtended, UnsupportedEncodingsAsTheX87TreatsThem) {
  TCaseRandom random(0x0DD);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases / 20 && !failures.Exhausted(); ++i) {
    const bool negative = random.Coin();
    TSoftExtended odd;
    // One draw in three takes case 0; the other two fall to the default.
    switch (random.Below(3)) {
      case 0:  // unnormal or pseudo-zero, pseudo-infinity or pseudo-NaN
        // The two shifts add up to between 1 and 64. They are kept apart because shifting a 64-bit
        // value by 64 at once is undefined. The final shift by 1 clears the integer bit whatever
        // was drawn, and a total of 64 leaves zero, which makes a pseudo-zero or a
        // pseudo-infinity.
        odd = TSoftExtended::FromBits(random.Next() >> random.Below(65 - 1) >> 1,
                                      WithSign(static_cast<std::uint16_t>(random.Coin() ? MaxExponent : 1 + random.Below(MaxExponent)), negative));
        break;
      default:  // pseudo-denormal
        odd = TSoftExtended::FromBits(random.Next() | IntegerBit, WithSign(0, negative));
        break;
    }
    const TSoftExtended other = Operand(random);
    // Puts the odd encoding on either side, which matters for subtraction, division and the
    // ordered comparisons. The class tests below look at a alone, so they see the ordinary operand
    // in the swapped half.
    const bool swap = random.Coin();
    const TSoftExtended a = swap ? other : odd, b = swap ? odd : other;
    for (EOperation operation : {EOperation::Add, EOperation::Subtract, EOperation::Multiply, EOperation::Divide}) {
      const TSoftExtended expected = FromHardware(Hardware(operation, ToHardware(a), ToHardware(b)));
      const TSoftExtended actual = Soft(operation, a, b);
      if (!SameBits(actual, expected) && failures.Report()) {
        ADD_FAILURE() << Hex(a) << " op" << static_cast<int>(operation) << ' ' << Hex(b) << ": " << Hex(actual)
                      << " instead of " << Hex(expected);
      }
    }
    const long double x = ToHardware(a), y = ToHardware(b);
    // Both arrays must list the tests in the same order, since a failure prints just the index: 0
    // to 2 are ==, < and <=, then 3 to 5 are NaN, finite and infinite.
    const bool hardware[] = {x == y, x < y, x <= y, std::isnan(x), std::isfinite(x), std::isinf(x)};
    const bool soft[] = {a == b, a < b, a <= b, IsNan(a), IsFinite(a), IsInf(a)};
    for (int k = 0; k < 6; ++k) {
      if (hardware[k] != soft[k] && failures.Report()) ADD_FAILURE() << "test " << k << ' ' << Hex(a) << ' ' << Hex(b);
    }
  }
}

TEST(SoftExtended, ComparisonsAndClassesMatchTheX87) {
  TCaseRandom random(0xC0335);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases && !failures.Exhausted(); ++i) {
    // A quarter of the rounds then pair this with itself or its negation. That reaches x == x, a
    // NaN against itself, and +0 against -0, which must compare equal.
    const TSoftExtended a = Operand(random);
    // Equal values, and neighbours, are where comparisons go wrong.
    const TSoftExtended b = random.Below(4) == 0 ? (random.Coin() ? a : -a) : Partner(random, a, EOperation::Add);
    const long double x = ToHardware(a), y = ToHardware(b);
    // All six comparisons are listed because none follows safely from another: with a NaN operand
    // != is true and the other five are false. The order must match the array below, and the loop
    // bound must match the ten entries.
    const bool hardware[] = {x == y, x != y, x < y, x <= y, x > y, x >= y,
                             std::isfinite(x) != 0, std::isnan(x) != 0, std::isinf(x) != 0, std::signbit(x) != 0};
    const bool soft[] = {a == b, a != b, a < b, a <= b, a > b, a >= b, IsFinite(a), IsNan(a), IsInf(a), SignBit(a)};
    for (int k = 0; k < 10; ++k) {
      if (hardware[k] != soft[k] && failures.Report()) ADD_FAILURE() << "test " << k << ' ' << Hex(a) << ' ' << Hex(b);
    }
  }
}

// Random doubles of every class: denormal, normal, infinite, NaN
// (signalling ones too).
double AnyDouble(TCaseRandom& random) {
  std::uint64_t bits = random.Next();
  switch (random.Below(4)) {
    case 0: bits &= ~(std::uint64_t{0x7FF} << 52); break;  // denormal or zero
    // Sets the exponent to all ones. Half of these then lose their fraction and become infinities;
    // the rest are NaNs, quiet or signalling by the top fraction bit.
    case 1: bits |= std::uint64_t{0x7FF} << 52; if (random.Coin()) bits &= ~((std::uint64_t{1} << 52) - 1); break;
    default: break;
  }
  // Applies after the switch, so it also turns a NaN into an infinity and a denormal into a signed
  // zero.
  if (random.Below(16) == 0) bits &= ~((std::uint64_t{1} << 52) - 1);  // zero or a power of two
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Lets doubles be compared bit for bit, so that NaNs and signed zeros are told apart.
std::uint64_t DoubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(SoftExtended, ConversionsMatchTheX87) {
  TCaseRandom random(0xC0417);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases && !failures.Exhausted(); ++i) {
    // From integers of every width.
    const auto wide = static_cast<std::int64_t>(random.Next() >> random.Below(64)) * (random.Coin() ? -1 : 1);
    // The shift of 32 to 63 leaves at most 32 bits. Negative numbers come from a shift of exactly
    // 32, where the top bit drawn becomes the sign.
    const auto narrow = static_cast<std::int32_t>(static_cast<std::uint32_t>(random.Next() >> (32 + random.Below(32))));
    // Volatile copies make the hardware conversion happen at run time instead of being folded by
    // the compiler.
    const volatile std::int64_t wideIn = wide;
    const volatile std::int32_t narrowIn = narrow;
    if (!SameBits(TSoftExtended(wide), FromHardware(static_cast<long double>(wideIn))) && failures.Report())
      ADD_FAILURE() << "int64 " << wide;
    if (!SameBits(TSoftExtended(narrow), FromHardware(static_cast<long double>(narrowIn))) && failures.Report())
      ADD_FAILURE() << "int32 " << narrow;
    // To and from double.
    const volatile double d = AnyDouble(random);
    if (!SameBits(TSoftExtended(d), FromHardware(static_cast<long double>(d))) && failures.Report())
      ADD_FAILURE() << "from double " << std::hex << DoubleBits(d);
    TSoftExtended value = Operand(random);
    // Values around the double range's edges as often as the rest.
    if (random.Coin() && IsFinite(value) && value != TSoftExtended()) {
      // Exponents from -1100 to 1099 reach past both ends of double, whose finite values run from
      // 2^-1074 to just under 2^1024. The draws thus cover overflow, denormal results and
      // underflow to zero.
      const std::int32_t shift = static_cast<std::int32_t>(random.Below(2 * 1100)) - 1100;
      // Setting the integer bit keeps the encoding valid when the value drawn was a denormal,
      // since its exponent is no longer 0.
      value = TSoftExtended::FromBits(value.Significand() | IntegerBit,
                                      WithSign(static_cast<std::uint16_t>(16383 + shift), SignBit(value)));
    }
    const volatile long double x = ToHardware(value);
    if (DoubleBits(value.ToDouble()) != DoubleBits(static_cast<double>(x)) && failures.Report())
      ADD_FAILURE() << "to double " << Hex(value);
    // To int64, rounded: mostly values within and around the int64 range.
    TSoftExtended rounded = Operand(random);
    if (random.Below(4) != 0 && IsFinite(rounded) && rounded != TSoftExtended()) {
      // Exponents from -3 to 64: from values that round to zero, through the ties at small
      // magnitudes, to values beyond int64. The remaining quarter stays arbitrary and brings in
      // infinities and NaNs.
      rounded = TSoftExtended::FromBits(AnySignificand(random),
                                        WithSign(static_cast<std::uint16_t>(16383 - 3 + random.Below(68)), SignBit(rounded)));
    }
    const volatile long double y = ToHardware(rounded);
    // llrintl follows the current rounding mode, so the comparison relies on the default, to
    // nearest with ties to even.
    if (rounded.ToInt64Rounded() != std::llrintl(y) && failures.Report())
      ADD_FAILURE() << "llrintl " << Hex(rounded) << ": " << rounded.ToInt64Rounded() << " instead of " << std::llrintl(y);
  }
}


// The exact decimal expansion of odd * 2^power, as digits and a power of
// ten, by schoolbook arithmetic on the digit string: the halfway cases
// between neighbouring values, whose rounding only the last digit decides.
std::pair<std::string, std::int64_t> ExactDecimal(unsigned __int128 odd, std::int32_t power) {
  // Limbs of nine decimal digits, least significant first.
  std::vector<std::uint32_t> limbs;
  // The argument must not be zero, or there would be no limb for limbs.back() to read. The caller
  // ensures this by setting the lowest bit.
  for (; odd != 0; odd /= 1000000000) limbs.push_back(static_cast<std::uint32_t>(odd % 1000000000));
  // Multiplies the whole number in place. With factors up to 5^11 a product stays far below 2^64,
  // and the carry stays below the factor and so below 10^9, which is why one extra limb is enough.
  const auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % 1000000000);
      carry = product / 1000000000;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  // A negative power uses 2^-k = 5^k / 10^k: multiply by 5^k and let the power of ten carry the
  // rest. For 3 * 2^-2 that is 3 * 25 = 75 with exponent -2, or 0.75.
  const std::uint32_t base = power >= 0 ? 2 : 5;
  std::int32_t count = power >= 0 ? power : -power;
  const std::uint32_t step = power >= 0 ? 1u << 20 : 48828125;  // 2^20, 5^11
  // Large steps first, then single factors for what is left. A power of -16446 takes 1495 steps of
  // 5^11 and one more 5.
  for (; count >= (power >= 0 ? 20 : 11); count -= (power >= 0 ? 20 : 11)) multiply(step);
  for (; count > 0; --count) multiply(base);
  std::string digits = std::to_string(limbs.back());
  // The top limb is printed as it is, but lower ones need their leading zeros: a limb of 5 stands
  // for 000000005. Starting one below the top, the loop does not run for a single limb.
  for (std::size_t k = limbs.size() - 1; k-- > 0;) {
    const std::string chunk = std::to_string(limbs[k]);
    digits += std::string(9 - chunk.size(), '0') + chunk;
  }
  return {digits, power >= 0 ? 0 : power};  // odd * 5^k * 10^-k for power -k
}

// Owns a locale handle, so that parsing does not depend on the global locale. Copying is deleted
// because two owners would free the same handle.
class TCLocale {
 public:
  TCLocale() : FLocale(newlocale(LC_ALL_MASK, "C", nullptr)) {}
  ~TCLocale() { freelocale(FLocale); }
  TCLocale(const TCLocale&) = delete;
  TCLocale& operator=(const TCLocale&) = delete;
  long double Parse(const std::string& text) const { return strtold_l(text.c_str(), nullptr, FLocale); }

 private:
  locale_t FLocale;
};

std::string RandomDigits(TCaseRandom& random, std::uint32_t count) {
  std::string digits;
  for (std::uint32_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random.Below(10));
  // The zeros come on top of count. Leading ones must not change the value; up to 29 trailing ones
  // multiply it by as many tens, which the caller's exponent does not allow for.
  if (random.Below(8) == 0) digits.insert(0, random.Below(4), '0');
  if (random.Below(8) == 0) digits.append(random.Below(30), '0');
  return digits;
}

TEST(SoftExtended, ParseDecimalMatchesStrtold) {
  const TCLocale c;
  TCaseRandom random(0xDEC);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases / 200 && !failures.Exhausted(); ++i) {
    std::string digits;
    std::int64_t exponent = 0;
    // Of 32 kinds, 0 to 7 build ties, 8 to 11 long random strings of 100 to 799 digits, and the
    // rest strings of 1 to 60.
    const std::uint32_t kind = random.Below(32);
    if (kind < 8) {  // halfway between two neighbours, and just beside it
      std::uint64_t significand = random.Next() | TSoftExtended::IntegerBit;
      std::int32_t power = static_cast<std::int32_t>(random.Below(400)) - 200;
      if (kind == 0) {  // among the denormals, where the ties are some 11000 digits long
        // Denormals are multiples of 2^-16445, so the midpoints are odd multiples of 2^-16446.
        // Shifting right varies the number of leading zeros; a shift of 0 gives the lowest
        // normals, which have the same spacing.
        significand >>= random.Below(64);
        power = -16446;
      } else if (kind == 1) {  // in the top binade, up to the tie that overflows
        // All ones is the largest finite significand. Its upper neighbour would be 2^16384, so the
        // tie between them rounds to even and becomes infinity.
        if (random.Coin()) significand = ~std::uint64_t{0};
        power = 16319;
      }
      // The neighbours are 2s and 2s + 2 in units of 2^power, so 2s + 1 is exactly halfway. It
      // needs 65 bits, hence the 128-bit type.
      auto [exact, tenPower] = ExactDecimal((static_cast<unsigned __int128>(significand) << 1) | 1, power);
      switch (random.Below(3)) {
        case 0: exact += '1'; --tenPower; break;  // just above the tie
        case 1: {  // just below: one unit less in the last place, then nines
          // Borrows from the right: zeros become nines until a non-zero digit can give up one.
          // "20" turns into "19" and, with the nine appended, "199" at one power of ten lower, or
          // 19.9. The loop ends because the number is not zero. A leading 1 may become 0, so the
          // parser must accept leading zeros.
          std::size_t k = exact.size();
          while (exact[--k] == '0') exact[k] = '9';
          --exact[k];
          exact += '9';
          --tenPower;
          break;
        }
        default: break;
      }
      digits = exact;
      exponent = tenPower;
    } else {
      const std::uint32_t count = kind < 12 ? 100 + random.Below(700) : 1 + random.Below(60);
      digits = RandomDigits(random, count);
      const auto length = static_cast<std::int64_t>(count);
      // Subtracting the length fixes the magnitude whatever the number of digits, since the value
      // is about 10^(length + exponent). Case 0 centres on 10^-4951, the size of the smallest
      // denormal, and case 1 on 10^4932, that of the largest finite value. Case 3 leaves the
      // length out and goes mostly far beyond both.
      switch (random.Below(5)) {
        case 0: exponent = -4951 - length + static_cast<std::int64_t>(random.Below(60)) - 30; break;  // underflow
        case 1: exponent = 4932 - length + static_cast<std::int64_t>(random.Below(6)) - 3; break;     // overflow
        case 2: exponent = static_cast<std::int64_t>(random.Below(10001)) - 5000 - length; break;
        case 3: exponent = static_cast<std::int64_t>(random.Below(200001)) - 100000; break;
        default: exponent = static_cast<std::int64_t>(random.Below(61)) - 30 - length; break;
      }
    }
    const bool negative = random.Coin();
    const std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    const TSoftExtended expected = FromHardware(c.Parse(text));
    // Gets the same digits and exponent as the text, but the sign separately, so that a negative
    // zero after underflow is checked too.
    const TSoftExtended actual = TSoftExtended::ParseDecimal(digits, exponent, negative);
    if (!SameBits(actual, expected) && failures.Report()) {
      ADD_FAILURE() << text << ": " << Hex(actual) << " instead of " << Hex(expected);
    }
  }
}

// printf's own output, in the C locale a test program starts in.
std::string Printed(const char* format, int digits, long double value) {
  char text[128];
  // A negative count marks a format without '*'. Passing the count anyway would make snprintf take
  // the int for the long double.
  if (digits < 0) {
    std::snprintf(text, sizeof text, format, value);
  } else {
    std::snprintf(text, sizeof text, format, digits, value);
  }
  return text;
}

TEST(SoftExtended, FormatMatchesPrintf) {
  TCaseRandom random(0xF0);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases / 100 && !failures.Exhausted(); ++i) {
    TSoftExtended value = Operand(random);
    // Short significands print with few digits, where %g's choices show.
    if (random.Below(4) == 0 && IsFinite(value) && value != TSoftExtended()) {
      // Exponents from -40 to 59 straddle the points where %g switches between plain and exponent
      // notation and where it drops trailing zeros.
      value = TSoftExtended::FromBits(ShortSignificand(random),
                                      WithSign(static_cast<std::uint16_t>(16383 - 40 + random.Below(100)), SignBit(value)));
    }
    const long double x = ToHardware(value);
    const std::string hex = FormatHex(value);
    if (hex != Printed("%La", -1, x) && failures.Report()) ADD_FAILURE() << Hex(value) << ": " << hex;
    // From 1 to 40 digits: more than the 21 that identify a 64-bit significand, so the exact
    // expansion beyond them is compared as well.
    const int digits = 1 + static_cast<int>(random.Below(40));
    const std::string general = FormatGeneral(value, digits);
    const std::string expected = Printed("%.*Lg", digits, x);
    if (general != expected && failures.Report()) {
      ADD_FAILURE() << Hex(value) << " %." << digits << "Lg: " << general << " instead of " << expected;
    }
  }
}

#endif  // long double is the x87 format

}  // namespace
}  // namespace quarnel
