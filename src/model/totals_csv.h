#pragma once
// The totals of one step as a row of the run's CSV file, as quarnel-batch
// --csv and the window's export write it.
#include <cstdint>
#include <string>

#include "model/simulation.h"

namespace quarnel {

struct TStepTotals {
  std::int64_t Step = 0;
  std::int64_t SolidCells = 0;
  TExtended PotentialSum = 0;
};

// The totals of the step just completed.
TStepTotals StepTotals(const TSimulation& simulation);

constexpr const char* CsvHeader = "step,solid_cells,potential_sum";
std::string CsvRow(const TStepTotals& totals);

}  // namespace quarnel
