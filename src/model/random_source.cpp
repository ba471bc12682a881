/*
 * Turns counters into random numbers: a one-to-one scrambling of 64 bits is fed a steadily growing
 * number, both for the seeds and for the draws. Equal bases and counts thus give equal seeds, and
 * equal seeds give equal draws.
 */
#include "model/random_source.h"

#include <chrono>

namespace quarnel {

namespace {
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

std::uint64_t ClockSeed() {
  const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return Mix(now) % 1'000'000'000;
}

std::uint64_t TSequenceSeedSource::NextSeed() {
  return Mix(FBase ^ Mix(++FCount));
}

std::uint64_t TRandom::Next() {
  FState += Increment;
  return Mix(FState);
}

std::int32_t TRandom::Below(std::int32_t n) {
  // Lemire's multiply-and-reject: unbiased without a division in the usual case.
  const auto range = static_cast<std::uint32_t>(n);
  std::uint64_t product = (Next() >> 32) * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    // This is 2^32 mod range: for 6 it is 4, so lows 0 to 3 are drawn again and each result keeps
    // equally many products.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = (Next() >> 32) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::int32_t>(product >> 32);
}

}  // namespace quarnel
