#pragma once
// What quarnel-batch writes. Numbers always use "." as radix point, whatever
// the locale of the process.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "batch/output_file.h"

class QImage;
#include "model/lattice_picture.h"
#include "model/simulation.h"

namespace quarnel::batch {

// The C library's %La: the exact 80-bit value.
std::string HexReal(long double value);
// %.<digits>Lg; the default 21 digits tell any two 80-bit values apart.
std::string DecimalReal(long double value, int digits = 21);

// "steps <StepCount>", then one "cell ..." line per cell in scan order.
void WriteDump(std::ostream& out, const TSimulation& simulation);
// One "plot x1 y1 x2 y2" line per chart segment.
void WriteTrace(std::ostream& out, const std::vector<TChartRequest>& requests);

constexpr const char* CsvHeader = "step,solid_cells,potential_sum";
// The row of the step just completed.
std::string CsvRow(const TSimulation& simulation);

// An image as PNG on a stream. False when the encoder fails; a failing
// stream is the stream's to report.
bool WritePng(const QImage& image, std::ostream& out);

// The picture as it is, one PNG pixel per picture pixel.
bool SaveLatticePng(const TLatticePicture& picture, std::ostream& out);

// Completes a file that an encoder of the format has written. Throws
// EOutputError: the stream's reason first, as it is the likelier cause of
// an encoder's failure.
void FinishEncoded(TOutputFile& file, const std::string& path, std::string_view format, bool encoded);

}  // namespace quarnel::batch
