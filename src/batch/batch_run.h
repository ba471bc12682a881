#pragma once
// The run of quarnel-batch: the window's set-up and its timer steps, with
// the chart's requests kept for the outputs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "model/chart_requests.h"
#include "model/parameters.h"
#include "model/random_source.h"
#include "model/simulation.h"

namespace quarnel::batch {

struct TChartRequest {
  enum class TKind { Clear, PenMove, HorizontalRangeHigh, StartRanges, Plot };
  TKind Kind;
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
};

class TChartRecorder : public TChartRequests {
 public:
  void ClearElements() override { FRequests.push_back({TChartRequest::TKind::Clear}); }
  void AddPenMove(double x, double y) override { FRequests.push_back({TChartRequest::TKind::PenMove, x, y}); }
  void SetHorizontalRangeHigh(double value) override {
    FRequests.push_back({TChartRequest::TKind::HorizontalRangeHigh, value});
  }
  void ShowStartRanges(double horizontalRangeHigh) override {
    FRequests.push_back({TChartRequest::TKind::StartRanges, horizontalRangeHigh});
  }
  void PlotSegment(double x1, double y1, double x2, double y2) override {
    FRequests.push_back({TChartRequest::TKind::Plot, x1, y1, x2, y2});
  }

  const std::vector<TChartRequest>& Requests() const { return FRequests; }

 private:
  std::vector<TChartRequest> FRequests;
};

// The parameter set as the window would hold it with these options.
TFieldTexts MakeFieldTexts(const TBatchOptions& options, const std::string& decimalSymbol);

class TBatchRun {
 public:
  TBatchRun(const TBatchOptions& options, const std::string& decimalSymbol);
  TBatchRun(const TBatchRun&) = delete;
  TBatchRun& operator=(const TBatchRun&) = delete;

  // The window's creation, with or without the lattice picture. Throws
  // what the model throws.
  void SetUp(bool withPicture = true) { FSimulation.SetUpLattice(FColumns, FRows, withPicture); }
  // One timer event.
  void Step() { FSimulation.Step(); }

  TSimulation& Simulation() { return FSimulation; }
  const TSimulation& Simulation() const { return FSimulation; }
  const TChartRecorder& Chart() const { return FChart; }

 private:
  std::int32_t FColumns;
  std::int32_t FRows;
  TFieldTexts FTexts;
  TChartRecorder FChart;
  std::unique_ptr<TSeedSource> FSeeds;
  TSimulation FSimulation;
};

}  // namespace quarnel::batch
