// The random sequence: skipping ahead lands where drawing would.
#include <gtest/gtest.h>

#include "model/random_source.h"

namespace quarnel {
namespace {

TEST(RandomSource, SkippingLandsWhereDrawingDoes) {
  for (const std::uint64_t draws : {0ull, 1ull, 7ull, 1000ull}) {
    for (const std::uint64_t seed : {0ull, 42ull, ~0ull}) {
      TRandom drawn, skipped;
      drawn.Seed(seed);
      skipped.Seed(seed);
      for (std::uint64_t k = 0; k < draws; ++k) drawn.Real();
      skipped.Skip(draws);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(drawn.Real(), skipped.Real()) << draws << " draws, seed " << seed;
    }
  }
}

}  // namespace
}  // namespace quarnel
