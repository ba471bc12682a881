#pragma once
// What quarnel-batch writes. Numbers always use "." as radix point, whatever
// the locale of the process (model/number_text.h); the pictures are the
// PNGs the window saves too (render/png_file.h).
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/output_file.h"
#include "model/simulation.h"

namespace quarnel::batch {

// "steps <StepCount>", then one "cell ..." line per cell in scan order.
void WriteDump(std::ostream& out, const TSimulation& simulation);
// One "plot x1 y1 x2 y2" line per chart segment.
void WriteTrace(std::ostream& out, const std::vector<TChartRequest>& requests);

// Completes a file that an encoder of the format has written. Throws
// EOutputError: the stream's reason first, as it is the likelier cause of
// an encoder's failure.
void FinishEncoded(TOutputFile& file, const std::string& path, std::string_view format, bool encoded);

}  // namespace quarnel::batch
