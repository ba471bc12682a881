#pragma once
// Shared pieces of the model tests: a chart that records what it is asked,
// a parameter set that records what is read, and a run on a small lattice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extended_values.h"
#include "model/simulation.h"

namespace quarnel::testing {

class TRecordingChart : public TChartRequests {
 public:
  struct TSegment {
    double X1, Y1, X2, Y2;
  };
  void ClearElements() override { Requests.push_back("clear"); }
  void AddPenMove(double x, double y) override {
    Requests.push_back("penmove " + Text(x) + " " + Text(y));
  }
  void SetHorizontalRangeHigh(double value) override { Requests.push_back("xhigh " + Text(value)); }
  void ShowStartRanges(double horizontalRangeHigh) override { Requests.push_back("start " + Text(horizontalRangeHigh)); }
  void PlotSegment(double x1, double y1, double x2, double y2) override {
    Requests.push_back("plot " + Text(x1) + " " + Text(y1) + " " + Text(x2) + " " + Text(y2));
    Segments.push_back({x1, y1, x2, y2});
  }

  std::vector<std::string> Requests;
  std::vector<TSegment> Segments;

 private:
  static std::string Text(double v) { return std::to_string(static_cast<long long>(v)); }
};

// Records every read of a field or check box, in order.
class TRecordingParameters : public TFieldTexts {
 public:
  using TFieldTexts::TFieldTexts;
  std::string FieldText(TField field) const override {
    Reads.push_back(std::string(Info(field).Name));
    return TFieldTexts::FieldText(field);
  }
  bool IsChecked(TCheckBox box) const override {
    Reads.push_back(std::string(Info(box).Name));
    return TFieldTexts::IsChecked(box);
  }
  mutable std::vector<std::string> Reads;
};

class ModelTest : public ::testing::Test {
 protected:
  // A run with the default texts (decimal comma) and reproducible seeds.
  TSimulation& Run(std::int32_t columns = 101, std::int32_t rows = 101) {
    Simulation = std::make_unique<TSimulation>(Parameters, Chart, Seeds);
    Simulation->SetUpLattice(columns, rows);
    Chart.Requests.clear();
    Chart.Segments.clear();
    Parameters.Reads.clear();
    return *Simulation;
  }

  // Sets every potential (the cells stay liquid).
  void SetPotentials(TExtended value) {
    for (TCell& cell : Simulation->Lattice().CellList()) cell.Potential = value;
  }

  TRecordingParameters Parameters;
  TRecordingChart Chart;
  TSequenceSeedSource Seeds{12345};
  std::unique_ptr<TSimulation> Simulation;
};

}  // namespace quarnel::testing
