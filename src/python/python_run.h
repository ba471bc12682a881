#pragma once
// The run behind quarnel.Simulation: the model's parameter set, seeds and
// simulation, set up as a new window (and quarnel-batch) sets them up. Its
// texts can change between steps, as the window's fields can, and it keeps
// the chart's segments since the chart was last cleared.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/chart_requests.h"
#include "model/parameters.h"
#include "model/random_source.h"
#include "model/simulation.h"

namespace quarnel::python {

struct TSegment {
  std::int32_t X1, Y1, X2, Y2;
};

// The segments the chart shows: those plotted since it was last cleared.
class TSegmentRecorder : public TChartRequests {
 public:
  void ClearElements() override { FSegments.clear(); }
  // The chart gets 32-bit integers widened to doubles: narrowing is exact.
  void PlotSegment(double x1, double y1, double x2, double y2) override {
    FSegments.push_back({static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1), static_cast<std::int32_t>(x2),
                         static_cast<std::int32_t>(y2)});
  }

  const std::vector<TSegment>& Segments() const { return FSegments; }

 private:
  std::vector<TSegment> FSegments;
};

struct TRunOptions {
  std::int32_t Columns = 101;
  std::int32_t Rows = 101;
  // Unset: seeds from the clock, as the window takes them.
  std::optional<std::uint64_t> Seed;
  std::string DecimalSymbol = ".";
  // Unset texts keep the window's default text.
  std::array<std::optional<std::string>, Fields.size()> Texts;
  // The check boxes in the order of their table.
  std::array<bool, CheckBoxes.size()> Checked{};
  // The threads a step is spread over.
  int Threads = 1;
};

class TPythonRun {
 public:
  // The window's creation. Throws what the model throws.
  explicit TPythonRun(const TRunOptions& options);
  TPythonRun(const TPythonRun&) = delete;
  TPythonRun& operator=(const TPythonRun&) = delete;

  // One timer event.
  void Step() { FSimulation.Step(); }
  // The "new Setup" button.
  void NewSetup() { FSimulation.NewSetup(); }

  const TFieldTexts& Texts() const { return FTexts; }
  // A field edited as in the window: the multiplier's field recolours the
  // lattice at once (which may throw; the text stays).
  void SetText(TField field, std::string text);
  // A check box clicked as in the window: "Field" recolours when it changes.
  void SetChecked(TCheckBox box, bool checked);

  const TSimulation& Simulation() const { return FSimulation; }
  const std::vector<TSegment>& ChartSegments() const { return FChart.Segments(); }

 private:
  TFieldTexts FTexts;
  TSegmentRecorder FChart;
  std::unique_ptr<TSeedSource> FSeeds;
  TSimulation FSimulation;
};

}  // namespace quarnel::python
