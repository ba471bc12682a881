// The values the other tests build from bits must be the ones they name:
// their exact text, and on the x87 what the C library itself gives.
#include "extended_values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace quarnel::testing {
namespace {

// Checks the helpers the other tests use to build 80-bit values, in two stages. The first test
// compares them with exact hexadecimal texts and raw bits, and runs whichever way TExtended is
// built. The second is compiled only without QUARNEL_SOFT_EXTENDED and holds the same helpers
// against the C library's answers. Bits are compared through SameBits, because == cannot tell the
// two zeros apart and is false for a NaN even against itself.
TEST(ExtendedValues, AreTheValuesTheyName) {
  const TExtended one = 1;
  // The digit before the point holds the top four significand bits, so normal values start with 8
  // to f: 1 is 0x8p-3, since 8 / 8 = 1. Denormals keep the exponent -16385 and start below 8.
  const struct {
    TExtended Value;
    const char* Hex;
  } cases[] = {
      {MaxFinite(), "0xf.fffffffffffffffp+16380"},
      {SmallestNormal(), "0x8p-16385"},
      {SmallestDenormal(), "0x0.000000000000001p-16385"},
      {Infinity(), "inf"},
      {-Infinity(), "-inf"},
      {QuietNan(), "nan"},
      {X87(0xBFFF, IntegerBit), "-0x8p-3"},
      {NextAfter(one, 2), "0x8.000000000000001p-3"},
      {NextAfter(one, 0), "0xf.fffffffffffffffp-4"},
      {NextAfter(-one, 0), "-0xf.fffffffffffffffp-4"},
      {NextAfter(SmallestNormal(), 0), "0x7.fffffffffffffffp-16385"},
      {NextAfter(NextAfter(SmallestNormal(), 0), 1), "0x8p-16385"},
      {NextAfter(TExtended(0), -one), "-0x0.000000000000001p-16385"},
      {NextAfter(SmallestDenormal(), -one), "0x0p+0"},
      {NextAfter(MaxFinite(), Infinity()), "inf"},
      {NextAfter(Infinity(), 0), "0xf.fffffffffffffffp+16380"},
      {Decimal("0.3"), "0x9.99999999999999ap-5"},
      {Decimal("-1.5e-3"), "-0xc.49ba5e353f7ced9p-13"},
      {Decimal("1e4931"), "0xa.c23c22116cbf8a4p+16377"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatHex(c.Value), c.Hex);
  EXPECT_EQ(SignificandOf(MaxFinite()), ~std::uint64_t{0});
  // 0x8000 is the sign and 0x7FFE the largest finite exponent; 0x7FFF is kept for infinities and
  // NaNs.
  EXPECT_EQ(SignExponentOf(-MaxFinite()), 0xFFFE);
  EXPECT_TRUE(SameBits(TExtended(0), TExtended(0.0)));
  EXPECT_FALSE(SameBits(TExtended(0), TExtended(-0.0)));
}

#if !QUARNEL_SOFT_EXTENDED
// Only the hardware's long double has the C library's own answers.
TEST(ExtendedValues, AgreeWithTheCLibrary) {
  const long double values[] = {0.0L, -0.0L, 1.0L, -1.0L, 0.3L, LDBL_MIN, -LDBL_MIN, LDBL_TRUE_MIN, LDBL_MAX, -LDBL_MAX,
                                std::nextafter(LDBL_MIN, 0.0L), HUGE_VALL, -HUGE_VALL, 0x1p63L, 0x1p-16000L};
  for (long double from : values) {
    for (long double to : values) {
      // Equal arguments return the second one, so going from 0.0 to -0.0 must give -0.0.
      EXPECT_TRUE(SameBits(NextAfter(from, to), std::nextafter(from, to))) << FormatHex(from) << " " << FormatHex(to);
    }
  }
  EXPECT_TRUE(SameBits(MaxFinite(), LDBL_MAX));
  EXPECT_TRUE(SameBits(SmallestNormal(), LDBL_MIN));
  EXPECT_TRUE(SameBits(SmallestDenormal(), LDBL_TRUE_MIN));
  EXPECT_TRUE(SameBits(Infinity(), HUGE_VALL));
  EXPECT_TRUE(SameBits(QuietNan(), std::nanl("")));
  EXPECT_TRUE(SameBits(Decimal("1234.49"), 1234.49L));
  EXPECT_TRUE(SameBits(Decimal("-5.1e-300"), -5.1e-300L));
}
#endif

}  // namespace
}  // namespace quarnel::testing
