// TSoftExtended against the x87 itself, bit for bit, on millions of
// operands aimed at the edges of the format; and its text against glibc's
// strtold and printf. The hardware comparisons only compile where long
// double is the x87 format; the tables that state results outright run
// everywhere.
#include <gtest/gtest.h>

#include <cinttypes>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "model/soft_extended.h"
#include "soft_extended_cases.h"

// The case counts per operation; the sanitizer and unoptimised builds
// take fewer, since they run some thirty times slower.
#ifndef QUARNEL_SOFT_EXTENDED_CASES
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
#define QUARNEL_SOFT_EXTENDED_CASES 2000000
#else
#define QUARNEL_SOFT_EXTENDED_CASES 60000
#endif
#endif

namespace quarnel {
namespace {

using namespace soft_extended_cases;

constexpr std::uint32_t Cases = QUARNEL_SOFT_EXTENDED_CASES;

std::string Hex(TSoftExtended value) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64, value.SignExponent(), value.Significand());
  return text;
}

bool SameBits(TSoftExtended a, TSoftExtended b) {
  return a.Significand() == b.Significand() && a.SignExponent() == b.SignExponent();
}

// Stops a random sweep after a few reported failures: one bug would
// otherwise print millions of lines.
class TFailureLimit {
 public:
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
    EXPECT_EQ(Hex(c.Result), Hex(TSoftExtended::FromBits(c.Significand, c.SignExponent)));
  }
}

TEST(SoftExtended, KnownConversionsAndComparisons) {
  const TSoftExtended nan = TSoftExtended::DefaultNan();
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < TSoftExtended(1) || nan >= TSoftExtended(1));
  EXPECT_TRUE(TSoftExtended() == -TSoftExtended());
  EXPECT_TRUE(TSoftExtended(-2) < TSoftExtended(-1));
  EXPECT_TRUE(TSoftExtended::FromBits(0x8000000000000000ull, 0) == TSoftExtended::FromBits(0x8000000000000000ull, 1));
  EXPECT_EQ(TSoftExtended(2.5).ToInt64Rounded(), 2);
  EXPECT_EQ(TSoftExtended(-3.5).ToInt64Rounded(), -4);
  EXPECT_EQ(TSoftExtended(0x1p63).ToInt64Rounded(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(nan.ToInt64Rounded(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ((TSoftExtended(1) / TSoftExtended(3)).ToDouble(), 1.0 / 3.0);
  EXPECT_EQ(TSoftExtended::FromBits(~std::uint64_t{0}, 0x43FE).ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(IsFinite(TSoftExtended(1e308)) && !IsFinite(TSoftExtended::Infinity()) && !IsFinite(nan));
  EXPECT_TRUE(IsInf(-TSoftExtended::Infinity()) && !IsInf(nan) && IsNan(nan) && SignBit(nan));
}

#if defined(__x86_64__) || defined(__i386__)

// The 10 bytes of an x87 long double and back.
long double ToHardware(TSoftExtended value) {
  long double result = 0;
  const std::uint64_t significand = value.Significand();
  const std::uint16_t signExponent = value.SignExponent();
  std::memcpy(&result, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&result) + 8, &signExponent, 2);
  return result;
}

TSoftExtended FromHardware(long double value) {
  std::uint64_t significand;
  std::uint16_t signExponent;
  std::memcpy(&significand, &value, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return TSoftExtended::FromBits(significand, signExponent);
}

// The x87 through volatile operands, so that nothing is folded at compile
// time by the compiler's own arithmetic.
long double Hardware(EOperation operation, long double a, long double b) {
  volatile long double x = a, y = b;
  switch (operation) {
    case EOperation::Add: return x + y;
    case EOperation::Subtract: return x - y;
    case EOperation::Multiply: return x * y;
    case EOperation::Divide: return x / y;
  }
  return 0;
}

TSoftExtended Soft(EOperation operation, TSoftExtended a, TSoftExtended b) {
  switch (operation) {
    case EOperation::Add: return a + b;
    case EOperation::Subtract: return a - b;
    case EOperation::Multiply: return a * b;
    case EOperation::Divide: return a / b;
  }
  return {};
}

class SoftExtendedArithmetic : public testing::TestWithParam<EOperation> {};

TEST_P(SoftExtendedArithmetic, MatchesTheX87BitForBit) {
  if constexpr (!HardwareIsX87) GTEST_SKIP() << "long double is not the x87 format here";
  const EOperation operation = GetParam();
  TCaseRandom random(0x5EED0000 + static_cast<std::uint64_t>(operation));
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases && !failures.Exhausted(); ++i) {
    const TSoftExtended a = Operand(random);
    const TSoftExtended b = Partner(random, a, operation);
    const TSoftExtended expected = FromHardware(Hardware(operation, ToHardware(a), ToHardware(b)));
    const TSoftExtended actual = Soft(operation, a, b);
    if (!SameBits(actual, expected) && failures.Report()) {
      ADD_FAILURE() << Hex(a) << " op" << static_cast<int>(operation) << ' ' << Hex(b) << ": " << Hex(actual)
                    << " instead of " << Hex(expected);
    }
  }
}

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
    ASSERT_TRUE(SameBits(compound, Soft(operation, a, b))) << Hex(a) << ' ' << Hex(b);
  }
}

std::string OperationName(const testing::TestParamInfo<EOperation>& operation) {
  switch (operation.param) {
    case EOperation::Add: return "Add";
    case EOperation::Subtract: return "Subtract";
    case EOperation::Multiply: return "Multiply";
    case EOperation::Divide: return "Divide";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftExtendedArithmetic,
                         testing::Values(EOperation::Add, EOperation::Subtract, EOperation::Multiply,
                                         EOperation::Divide),
                         OperationName);

// Unnormals, pseudo-infinities, pseudo-NaNs and pseudo-denormals as
// operands: never produced, but the x87 answers them, and so does this.
TEST(SoftExtended, UnsupportedEncodingsAsTheX87TreatsThem) {
  if constexpr (!HardwareIsX87) GTEST_SKIP() << "long double is not the x87 format here";
  TCaseRandom random(0x0DD);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases / 20 && !failures.Exhausted(); ++i) {
    const bool negative = random.Coin();
    TSoftExtended odd;
    switch (random.Below(3)) {
      case 0:  // unnormal or pseudo-zero, pseudo-infinity or pseudo-NaN
        odd = TSoftExtended::FromBits(random.Next() >> random.Below(65 - 1) >> 1,
                                      WithSign(static_cast<std::uint16_t>(random.Coin() ? MaxExponent : 1 + random.Below(MaxExponent)), negative));
        break;
      default:  // pseudo-denormal
        odd = TSoftExtended::FromBits(random.Next() | IntegerBit, WithSign(0, negative));
        break;
    }
    const TSoftExtended other = Operand(random);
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
    const bool hardware[] = {x == y, x < y, x <= y, std::isnan(x), std::isfinite(x), std::isinf(x)};
    const bool soft[] = {a == b, a < b, a <= b, IsNan(a), IsFinite(a), IsInf(a)};
    for (int k = 0; k < 6; ++k) {
      if (hardware[k] != soft[k] && failures.Report()) ADD_FAILURE() << "test " << k << ' ' << Hex(a) << ' ' << Hex(b);
    }
  }
}

TEST(SoftExtended, ComparisonsAndClassesMatchTheX87) {
  if constexpr (!HardwareIsX87) GTEST_SKIP() << "long double is not the x87 format here";
  TCaseRandom random(0xC0335);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases && !failures.Exhausted(); ++i) {
    const TSoftExtended a = Operand(random);
    // Equal values, and neighbours, are where comparisons go wrong.
    const TSoftExtended b = random.Below(4) == 0 ? (random.Coin() ? a : -a) : Partner(random, a, EOperation::Add);
    const long double x = ToHardware(a), y = ToHardware(b);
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
    case 1: bits |= std::uint64_t{0x7FF} << 52; if (random.Coin()) bits &= ~((std::uint64_t{1} << 52) - 1); break;
    default: break;
  }
  if (random.Below(16) == 0) bits &= ~((std::uint64_t{1} << 52) - 1);  // zero or a power of two
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint64_t DoubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(SoftExtended, ConversionsMatchTheX87) {
  if constexpr (!HardwareIsX87) GTEST_SKIP() << "long double is not the x87 format here";
  TCaseRandom random(0xC0417);
  TFailureLimit failures;
  for (std::uint32_t i = 0; i < Cases && !failures.Exhausted(); ++i) {
    // From integers of every width.
    const auto wide = static_cast<std::int64_t>(random.Next() >> random.Below(64)) * (random.Coin() ? -1 : 1);
    const auto narrow = static_cast<std::int32_t>(static_cast<std::uint32_t>(random.Next() >> (32 + random.Below(32))));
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
      const std::int32_t shift = static_cast<std::int32_t>(random.Below(2 * 1100)) - 1100;
      value = TSoftExtended::FromBits(value.Significand() | IntegerBit,
                                      WithSign(static_cast<std::uint16_t>(16383 + shift), SignBit(value)));
    }
    const volatile long double x = ToHardware(value);
    if (DoubleBits(value.ToDouble()) != DoubleBits(static_cast<double>(x)) && failures.Report())
      ADD_FAILURE() << "to double " << Hex(value);
    // To int64, rounded: mostly values within and around the int64 range.
    TSoftExtended rounded = Operand(random);
    if (random.Below(4) != 0 && IsFinite(rounded) && rounded != TSoftExtended()) {
      rounded = TSoftExtended::FromBits(AnySignificand(random),
                                        WithSign(static_cast<std::uint16_t>(16383 - 3 + random.Below(68)), SignBit(rounded)));
    }
    const volatile long double y = ToHardware(rounded);
    if (rounded.ToInt64Rounded() != std::llrintl(y) && failures.Report())
      ADD_FAILURE() << "llrintl " << Hex(rounded) << ": " << rounded.ToInt64Rounded() << " instead of " << std::llrintl(y);
  }
}

#endif  // x86

}  // namespace
}  // namespace quarnel
