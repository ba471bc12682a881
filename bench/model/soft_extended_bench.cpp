// TSoftExtended beside the hardware long double (the x87 on x86-64), per
// operation, on normal operands as the model's hot loop has them. Each
// iteration runs a chain of 1024 operations in which every result feeds
// the next, as in the diffusion's sum, so "ns_per_op" is the latency of one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/soft_extended.h"

namespace quarnel {
namespace {

constexpr int Operations = 1024;

template <typename T>
std::vector<T> Values(std::uint64_t seed) {
  std::vector<T> values;
  for (int i = 0; i < Operations; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // In [0.5, 1.5): sums and products stay normal over any chain length.
    const double value = 0.5 + static_cast<double>(seed >> 11) * 0x1p-53;
    values.push_back(T(value));
  }
  return values;
}

void PerOperation(benchmark::State& state) {
  state.counters["ns_per_op"] = benchmark::Counter(static_cast<double>(state.iterations() * Operations),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename T>
void BM_Add(benchmark::State& state) {
  const std::vector<T> values = Values<T>(1);
  for (auto _ : state) {
    T sum = values[0];
    for (int i = 0; i < Operations; ++i) sum += (i & 1) != 0 ? values[i] : -values[i];
    benchmark::DoNotOptimize(sum);
  }
  PerOperation(state);
}

template <typename T>
void BM_Mul(benchmark::State& state) {
  const std::vector<T> values = Values<T>(2);
  for (auto _ : state) {
    T product = values[0];
    for (int i = 0; i < Operations; ++i) product *= values[i];
    benchmark::DoNotOptimize(product);
  }
  PerOperation(state);
}

template <typename T>
void BM_Div(benchmark::State& state) {
  const std::vector<T> values = Values<T>(3);
  for (auto _ : state) {
    T quotient = values[0];
    for (int i = 0; i < Operations; ++i) quotient /= values[i];
    benchmark::DoNotOptimize(quotient);
  }
  PerOperation(state);
}

// The diffusion's inner step: delta += (p[n] - own) * w, a subtraction and
// a multiplication off the chain and an addition on it; "ns_per_op" is per
// term (three operations).
template <typename T>
void BM_DiffusionTerm(benchmark::State& state) {
  const std::vector<T> neighbours = Values<T>(4);
  const T own(0.75), weight(0.125);
  for (auto _ : state) {
    T delta(0.0);
    for (int i = 0; i < Operations; ++i) delta += (neighbours[i] - own) * weight;
    benchmark::DoNotOptimize(delta);
  }
  PerOperation(state);
}

BENCHMARK_TEMPLATE(BM_Add, TSoftExtended);
BENCHMARK_TEMPLATE(BM_Add, long double);
BENCHMARK_TEMPLATE(BM_Mul, TSoftExtended);
BENCHMARK_TEMPLATE(BM_Mul, long double);
BENCHMARK_TEMPLATE(BM_Div, TSoftExtended);
BENCHMARK_TEMPLATE(BM_Div, long double);
BENCHMARK_TEMPLATE(BM_DiffusionTerm, TSoftExtended);
BENCHMARK_TEMPLATE(BM_DiffusionTerm, long double);

}  // namespace
}  // namespace quarnel
