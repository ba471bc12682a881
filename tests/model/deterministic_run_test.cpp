// Without noise a run depends on nothing but its parameters: the seeds of
// the generator must not matter, and the arithmetic must not drift.
#include <gtest/gtest.h>

#include <cstring>

#include "model_fixture.h"

namespace quarnel::testing {
namespace {

// FNV-1a over every cell's exact state.
std::uint64_t Fingerprint(const TSimulation& run) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  for (const TCell& cell : run.Lattice().CellList()) {
    mix(Bytes(cell.Potential).data(), X87Bytes);  // the 80 significant bits, not the padding
    const std::int32_t values[] = {cell.State(), cell.BirthStep, cell.Age, cell.GrayLevel};
    mix(values, sizeof values);
  }
  return hash;
}

std::uint64_t RunWithoutNoise(std::uint64_t seed, bool aging) {
  TFieldTexts parameters;
  parameters.SetText(TField::Noise, "0");
  parameters.SetChecked(TCheckBox::Aging, aging);
  parameters.SetText(TField::DeathAge, "120");
  TRecordingChart chart;
  TSequenceSeedSource seeds(seed);
  TSimulation run(parameters, chart, seeds);
  run.SetUp(404, 404);
  for (int i = 0; i < 300; ++i) run.Step();
  return Fingerprint(run);
}

TEST(DeterministicRun, WithoutNoiseTheGeneratorDoesNotMatter) {
  for (bool aging : {false, true}) {
    const std::uint64_t first = RunWithoutNoise(1, aging);
    EXPECT_EQ(first, RunWithoutNoise(987654321, aging)) << aging;
  }
}

TEST(DeterministicRun, ThreeHundredStepsGiveTheKnownState) {
  // Recorded from this implementation; a change here means the arithmetic
  // or the order of the stages changed.
  EXPECT_EQ(RunWithoutNoise(1, false), 1832472411517820606ull);
  EXPECT_EQ(RunWithoutNoise(1, true), 14715928953981307632ull);
}

}  // namespace
}  // namespace quarnel::testing
