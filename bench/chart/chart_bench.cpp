// Cost of the potential chart's repaints with a full store: every one of the
// first 500 steps repaints the whole chart and then adds a line.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "render/chart/chart_picture.h"
#include "render/chart_binding.h"

namespace {

constexpr int kLines = 500;

// A growing total with some wobble, as a crystal's latent heat piles up.
int SumAt(int step) {
  return static_cast<int>(std::lround(1 + 0.0125 * step * step + 25 * std::sin(step / 9.0) * step / 300.0));
}

// The chart after 500 plots, with the ranges of window creation.
std::unique_ptr<quarnel::TChartPicture> FullChart() {
  auto chart = std::make_unique<quarnel::TChartPicture>();
  quarnel::TChartBinding binding(*chart);
  binding.ClearElements();
  binding.AddPenMove(0, 0);
  binding.SetHorizontalRangeHigh(500);
  binding.ShowStartRanges(500);
  chart->SetDataColor(Qt::red);
  int prev = 0;
  for (int step = 0; step < kLines; ++step) {
    chart->AddLine(step - 1, prev, step, SumAt(step));
    prev = SumAt(step);
  }
  return chart;
}

void BM_WholeRepaint500Lines(benchmark::State& state) {
  auto chart = FullChart();
  for (auto _ : state) {
    chart->SetActiveLayer(1);
    benchmark::DoNotOptimize(chart->Image().constBits());
  }
}
BENCHMARK(BM_WholeRepaint500Lines);

// One plot as the main window makes it. The store is refilled to 500 lines
// every few plots, outside the timing, so it holds 500 to 520 lines.
void BM_Plot500Lines(benchmark::State& state) {
  auto chart = FullChart();
  int prev = SumAt(kLines - 1);
  int plots = 0;
  for (auto _ : state) {
    chart->SetActiveLayer(1);
    chart->SetDataColor(Qt::red);
    chart->AddLine(kLines - 1, prev, kLines, prev + 1);
    if (++plots == 20) {
      state.PauseTiming();
      chart = FullChart();
      plots = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Plot500Lines);

// A range write, which also redraws the scales and the caption: once per
// reset, never per plot.
void BM_RangeWrite500Lines(benchmark::State& state) {
  auto chart = FullChart();
  for (auto _ : state) {
    chart->Scale1X().SetRangeHigh(500);
    benchmark::DoNotOptimize(chart->Image().constBits());
  }
}
BENCHMARK(BM_RangeWrite500Lines);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
