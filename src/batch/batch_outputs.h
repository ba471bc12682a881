#pragma once
// What quarnel-batch writes. Numbers always use "." as radix point, whatever
// the locale of the process (model/number_text.h); the pictures are the
// PNGs the window saves too (render/png_file.h, render/chart_record_png.h).
#include <ostream>
#include <string>
#include <string_view>

#include "files/output_file.h"
#include "formats/png_chunks.h"
#include "model/chart_record.h"
#include "model/dump_text.h"  // the dump, written by the model itself
#include "model/simulation.h"

namespace quarnel::batch {

// One "plot x1 y1 x2 y2" line per chart segment.
void WriteTrace(std::ostream& out, const TChartRecord& chart);

// Completes a file that an encoder of the format has written. Throws
// EOutputError: the stream's reason first, as it is the likelier cause of
// an encoder's failure.
void FinishEncoded(TOutputFile& file, const std::string& path, std::string_view format, bool encoded);

}  // namespace quarnel::batch
