// The cost of a step and of its hot path, the diffusion, beside a plain
// nine-point kernel over a flat array as the yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "model/crystal_measures.h"
#include "model/simulation.h"
#include "system/cores.h"

namespace quarnel {
namespace {

struct TBenchRun {
  explicit TBenchRun(std::int32_t cells) : Run(Parameters, Chart, Seeds) { Run.SetUpLattice(cells, cells); }
  TFieldTexts Parameters;
  TChartRequests Chart;  // no chart
  TSequenceSeedSource Seeds{42};
  TSimulation Run;
};

void PerCell(benchmark::State& state, std::int64_t cells) {
  state.counters["ns_per_cell"] = benchmark::Counter(
      static_cast<double>(state.iterations() * cells), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One full step at the default texts on the window's lattice, with a grown crystal.
void BM_Step(benchmark::State& state) {
  TBenchRun bench(101);
  for (int i = 0; i < 300; ++i) bench.Run.Step();
  for (auto _ : state) bench.Run.Step();
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

// Every measure of the crystal BM_Step grows, as --measures takes them at
// each step: to be set beside BM_Step.
void BM_MeasureCrystal(benchmark::State& state) {
  TBenchRun bench(101);
  for (int i = 0; i < 300; ++i) bench.Run.Step();
  for (auto _ : state) {
    benchmark::DoNotOptimize(MeasureCrystal(bench.Run));
    benchmark::DoNotOptimize(CrystalExtent(bench.Run));
  }
}
BENCHMARK(BM_MeasureCrystal)->Unit(benchmark::kMicrosecond);

// A step and every measure on a 201 x 201 lattice, the crystal grown to
// its edges, as a study's runs have it; and the tips' reach, which the
// summary follows at every step for the tip velocity.
constexpr std::int32_t StudySide = 201;
constexpr int StudyGrowth = 150;
void BM_StepOfAStudy(benchmark::State& state) {
  TBenchRun bench(StudySide);
  for (int i = 0; i < StudyGrowth; ++i) bench.Run.Step();
  for (auto _ : state) bench.Run.Step();
}
BENCHMARK(BM_StepOfAStudy)->Unit(benchmark::kMicrosecond);

void BM_MeasureAStudysCrystal(benchmark::State& state) {
  TBenchRun bench(StudySide);
  for (int i = 0; i < StudyGrowth; ++i) bench.Run.Step();
  for (auto _ : state) benchmark::DoNotOptimize(MeasureCrystal(bench.Run));
}
BENCHMARK(BM_MeasureAStudysCrystal)->Unit(benchmark::kMicrosecond);

void BM_TipReachOfAStudy(benchmark::State& state) {
  TBenchRun bench(StudySide);
  for (int i = 0; i < StudyGrowth; ++i) bench.Run.Step();
  for (auto _ : state) benchmark::DoNotOptimize(TipReachOf(bench.Run));
}
BENCHMARK(BM_TipReachOfAStudy)->Unit(benchmark::kMicrosecond);

// A full step spread over threads: lattice side, threads. Wall time, since
// the work is not all on the timing thread.
void BM_StepThreads(benchmark::State& state) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  TBenchRun bench(cells);
  bench.Run.SetThreads(static_cast<int>(state.range(1)), UsableCores());
  for (int i = 0; i < (cells > 101 ? 20 : 300); ++i) bench.Run.Step();
  for (auto _ : state) bench.Run.Step();
  PerCell(state, std::int64_t{cells} * cells);
}
BENCHMARK(BM_StepThreads)
    ->ArgsProduct({{101, 401, 801}, {1, 2}})
    ->ArgNames({"side", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One thread against two on two equal runs, in turn, a few steps at a time,
// so that a machine whose speed drifts slows both alike: "gain" is the
// ratio of the median step times, which are given too. Before the single
// thread's turn the other run's workers are left to fall asleep, so that
// it has the machine to itself, as it would alone.
void TwoThreadGain(benchmark::State& state, TSplitting splitting) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  TBenchRun one(cells), two(cells);
  two.Run.SetThreads(2, UsableCores(), splitting);
  for (int i = 0; i < (cells > 101 ? 20 : 300); ++i) one.Run.Step(), two.Run.Step();
  const int turn = cells > 101 ? 1 : 20;  // steps
  std::vector<double> oneTimes, twoTimes;
  const auto timed = [turn](TSimulation& run, std::vector<double>& times) {
    for (int i = 0; i < turn; ++i) {
      const auto start = std::chrono::steady_clock::now();
      run.Step();
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  };
  for (auto _ : state) {
    timed(two.Run, twoTimes);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timed(one.Run, oneTimes);
  }
  const auto median = [](std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
  };
  const double oneMedian = median(oneTimes), twoMedian = median(twoTimes);
  state.counters["one_us"] = oneMedian;
  state.counters["two_us"] = twoMedian;
  state.counters["gain"] = oneMedian / twoMedian;
}

void BM_TwoThreadGain(benchmark::State& state) { TwoThreadGain(state, TSplitting::AsItPays); }
BENCHMARK(BM_TwoThreadGain)
    ->Arg(101)
    ->Arg(401)
    ->Arg(801)
    ->ArgName("side")
    ->MinTime(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same with every pass split, however small: where a part's cells
// stop paying for its hand-overs (the pool's grain).
void BM_SplitEverythingGain(benchmark::State& state) { TwoThreadGain(state, TSplitting::Always); }
BENCHMARK(BM_SplitEverythingGain)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(45)
    ->Arg(64)
    ->Arg(101)
    ->ArgName("side")
    ->MinTime(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What a pass costs beyond its work: two threads, nothing to do.
void BM_EmptyPass(benchmark::State& state) {
  TThreadPool pool(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)), TSplitting::Always);
  std::vector<int> touched(static_cast<std::size_t>(pool.Size()));
  for (auto _ : state) {
    pool.Run(pool.Size(), [&](int part) { ++touched[static_cast<std::size_t>(part)]; });
    benchmark::DoNotOptimize(touched.data());
  }
}
BENCHMARK(BM_EmptyPass)->Arg(2)->UseRealTime();

// The four diffusion sub-steps of that step alone.
void BM_StepDiffusion(benchmark::State& state) {
  TBenchRun bench(101);
  for (int i = 0; i < 300; ++i) bench.Run.Step();
  for (auto _ : state) bench.Run.Diffuse();
}
BENCHMARK(BM_StepDiffusion)->Unit(benchmark::kMicrosecond);

void BM_DiffuseOnce(benchmark::State& state) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  TBenchRun bench(cells);
  bench.Run.SetThreads(static_cast<int>(state.range(1)), UsableCores());
  for (int i = 0; i < 20; ++i) bench.Run.Step();
  for (auto _ : state) bench.Run.DiffuseOnce();
  PerCell(state, std::int64_t{cells} * cells);
}
BENCHMARK(BM_DiffuseOnce)
    ->ArgsProduct({{101, 401}, {1, 2}})
    ->ArgNames({"side", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The other stages of a step, one at a time: lattice side, threads.
template <void (TSimulation::*Stage)()>
void BM_Stage(benchmark::State& state) {
  const auto cells = static_cast<std::int32_t>(state.range(0));
  TBenchRun bench(cells);
  bench.Run.SetThreads(static_cast<int>(state.range(1)), UsableCores());
  for (int i = 0; i < 20; ++i) bench.Run.Step();
  for (auto _ : state) (bench.Run.*Stage)();
  PerCell(state, std::int64_t{cells} * cells);
}
BENCHMARK_TEMPLATE(BM_Stage, &TSimulation::RecolourCells)
    ->ArgsProduct({{101, 401}, {1, 2}})
    ->ArgNames({"side", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Stage, &TSimulation::GrowCrystal)
    ->ArgsProduct({{101, 401}, {1, 2}})
    ->ArgNames({"side", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The yardstick: the same arithmetic over a flat array of potentials with
// precomputed neighbour indices, and nothing else.
void BM_PlainKernel(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  std::vector<TExtended> potential(count, TExtended(0)), delta(count);
  std::vector<std::array<std::int32_t, 8>> neighbours(count);
  const int offsets[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (std::int32_t r = 0; r < n; ++r) {
    for (std::int32_t c = 0; c < n; ++c) {
      for (int k = 0; k < 8; ++k) {
        neighbours[static_cast<std::size_t>(r * n + c)][k] =
            ((r + offsets[k][1] + n) % n) * n + (c + offsets[k][0] + n) % n;
      }
    }
  }
  potential[count / 2] = TExtended(1);
  const TExtended w = TExtended(1) / TExtended(6), d = TExtended(1) / TExtended(12), factor = TExtended(0.25);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      const TExtended own = potential[i];
      const auto& around = neighbours[i];
      TExtended sum = 0;
      sum = (potential[static_cast<std::size_t>(around[0])] - own) * w + sum;
      sum = (potential[static_cast<std::size_t>(around[1])] - own) * w + sum;
      sum = (potential[static_cast<std::size_t>(around[2])] - own) * w + sum;
      sum = (potential[static_cast<std::size_t>(around[3])] - own) * w + sum;
      sum = (potential[static_cast<std::size_t>(around[4])] - own) * d + sum;
      sum = (potential[static_cast<std::size_t>(around[5])] - own) * d + sum;
      sum = (potential[static_cast<std::size_t>(around[6])] - own) * d + sum;
      sum = (potential[static_cast<std::size_t>(around[7])] - own) * d + sum;
      delta[i] = sum;
    }
    for (std::size_t i = 0; i < count; ++i) potential[i] = factor * delta[i] + potential[i];
    benchmark::DoNotOptimize(potential.data());
  }
  PerCell(state, static_cast<std::int64_t>(count));
}
BENCHMARK(BM_PlainKernel)->Arg(101)->Arg(401)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarnel
