// Rounding to integers and to double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/errors.h"
#include "model/rounding.h"

namespace quarnel {
namespace {

TEST(Round, TiesGoToTheEvenNeighbourAndTheLow32BitsAreKept) {
  const std::pair<long double, std::int32_t> cases[] = {
      {50.5L, 50},       {51.5L, 52},         {-2.5L, -2},        {2.5L, 2},      {3.5L, 4},     {-5.1L, -5},
      {0.49999L, 0},     {0x1p32L + 5, 5},    {0x1p31L, std::numeric_limits<std::int32_t>::min()},
      {-0x1p63L, 0},     {0x1p63L - 1, -1},   {-0x1p31L - 1, std::numeric_limits<std::int32_t>::max()}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << static_cast<double>(value);
}

TEST(Round, OutsideTheSixtyFourBitRangeIsAnInvalidOperation) {
  // 2^63 - 0.5 is a tie that rounds to the even 2^63, just out of range.
  for (long double value : {0x1p63L, 0x1p63L - 0.5L, -0x1p63L - 1, 1e30L, -1e30L,
                            std::numeric_limits<long double>::infinity(), std::nanl("")}) {
    try {
      Round(value);
      ADD_FAILURE() << "no error for " << static_cast<double>(value);
    } catch (const EInvalidOp& error) {
      EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
  }
}

TEST(ToDouble, OverflowsAboveTheDoubleRangeAndUnderflowsSilently) {
  EXPECT_THROW(ToDouble(1e400L), EOverflow);
  EXPECT_THROW(ToDouble(-1e400L), EOverflow);
  EXPECT_EQ(ToDouble(1e-400L), 0.0);
  EXPECT_EQ(ToDouble(0.1L), 0.1);  // rounded once, to nearest
  EXPECT_EQ(ToDouble(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

TEST(WrappingArithmetic, WrapsWithoutOverflow) {
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(WrapAdd(max, 1), min);
  EXPECT_EQ(WrapSub(min, 1), max);
  EXPECT_EQ(WrapSub(255, min), min + 255);
}

}  // namespace
}  // namespace quarnel
