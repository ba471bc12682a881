#pragma once
// What quarnel-batch writes. Numbers always use "." as radix point, whatever
// the locale of the process; the CSV rows and the PNG files are shared with
// the window (model/totals_csv.h, render/png_file.h).
#include <ostream>
#include <vector>

#include "batch/batch_run.h"
#include "model/simulation.h"

namespace quarnel::batch {

// "steps <StepCount>", then one "cell ..." line per cell in scan order.
void WriteDump(std::ostream& out, const TSimulation& simulation);
// One "plot x1 y1 x2 y2" line per chart segment.
void WriteTrace(std::ostream& out, const std::vector<TChartRequest>& requests);

}  // namespace quarnel::batch
