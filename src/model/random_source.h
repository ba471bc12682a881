#pragma once
// The random generator of the run. It is re-seeded at every reset and at the
// start of every solidification stage, from a sequence of seeds that starts
// at the seed of the set-up: from the clock unless one is given, so that
// every run can be repeated.
#include <cstdint>

namespace quarnel {

class TSeedSource {
 public:
  virtual ~TSeedSource() = default;
  virtual std::uint64_t NextSeed() = 0;
};

// A seed from the system clock, short enough to read and type again (nine
// digits).
std::uint64_t ClockSeed();

// Seeds derived from a base number and the count of seeds handed out, so
// that a whole run can be repeated.
class TSequenceSeedSource : public TSeedSource {
 public:
  // count: the seeds already handed out, for a run that goes on from a
  // saved state.
  explicit TSequenceSeedSource(std::uint64_t base, std::uint64_t count = 0) : FBase(base), FCount(count) {}
  std::uint64_t NextSeed() override;
  std::uint64_t Base() const { return FBase; }
  std::uint64_t Count() const { return FCount; }

 private:
  std::uint64_t FBase;
  std::uint64_t FCount;
};

// SplitMix64: small, fast, and good enough for placing seeds and noise.
class TRandom {
 public:
  void Seed(std::uint64_t seed) { FState = seed; }
  // Uniform in [0, n), n >= 1.
  std::int32_t Below(std::int32_t n);
  // Uniform in [0, 1), with 53 random bits.
  double Real() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  // Moves on as far as that many calls of Real would, at once: the state
  // only ever grows by a constant, so threads can each start at their own
  // place in one sequence.
  void Skip(std::uint64_t draws) { FState += draws * Increment; }

 private:
  static constexpr std::uint64_t Increment = 0x9E3779B97F4A7C15ull;

  std::uint64_t Next();
  std::uint64_t FState = 0;
};

}  // namespace quarnel
