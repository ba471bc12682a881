// Rounding to integers and to double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/errors.h"
#include "model/rounding.h"
#include "extended_values.h"

namespace quarnel::testing {
namespace {

TEST(Round, TiesGoToTheEvenNeighbourAndTheLow32BitsAreKept) {
  const TExtended twoTo63 = TExtended(0x1p63);
  // 2^32 + 5 keeps 5, 2^31 is the bit pattern of the smallest int32, and -2^63 has only zeros in
  // its low half. -2^31 - 1 wraps round to the largest int32.
  const std::pair<TExtended, std::int32_t> cases[] = {
      {TExtended(50.5), 50},
      {TExtended(51.5), 52},
      {TExtended(-2.5), -2},
      {TExtended(2.5), 2},
      {TExtended(3.5), 4},
      {Decimal("-5.1"), -5},
      {Decimal("0.49999"), 0},
      {TExtended(0x1p32) + 5, 5},
      {TExtended(0x1p31), std::numeric_limits<std::int32_t>::min()},
      {-twoTo63, 0},
      {twoTo63 - 1, -1},  // needs all 64 bits
      {TExtended(-0x1p31) - 1, std::numeric_limits<std::int32_t>::max()}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << FormatHex(value);
}

TEST(Round, OutsideTheSixtyFourBitRangeIsAnInvalidOperation) {
  // 2^63 - 0.5 is a tie that rounds to the even 2^63, just out of range.
  const TExtended twoTo63 = TExtended(0x1p63);
  // The lower limit is itself in range, so the first failing integer below is -2^63 - 1.
  for (TExtended value : {twoTo63, twoTo63 - TExtended(0.5), -twoTo63 - 1, Decimal("1e30"), Decimal("-1e30"), Infinity(),
                          QuietNan()}) {
    try {
      Round(value);
      ADD_FAILURE() << "no error for " << FormatHex(value);
    } catch (const EInvalidOp& error) {
      EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
  }
}

TEST(ToDouble, OverflowsAboveTheDoubleRangeAndUnderflowsSilently) {
  EXPECT_THROW(ToDouble(Decimal("1e400")), EOverflow);
  EXPECT_THROW(ToDouble(Decimal("-1e400")), EOverflow);
  EXPECT_EQ(ToDouble(Decimal("1e-400")), 0.0);
  EXPECT_EQ(ToDouble(TExtended(1) / 10), 0.1);  // rounded once, to nearest
  EXPECT_EQ(ToDouble(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

TEST(WrappingArithmetic, WrapsWithoutOverflow) {
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(WrapAdd(max, 1), min);
  EXPECT_EQ(WrapSub(min, 1), max);
  // 255 + 2^31 is 2^32 too large, which leaves -2^31 + 255.
  EXPECT_EQ(WrapSub(255, min), min + 255);
}

}  // namespace
}  // namespace quarnel::testing
