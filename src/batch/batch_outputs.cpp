/*
 * Writes the chart's segments as lines of text, and turns an encoder's failure into an error that
 * names the file.
 */
#include "batch/batch_outputs.h"

#include "model/number_text.h"

namespace quarnel::batch {

void WriteTrace(std::ostream& out, const TChartRecord& chart) {
  std::string line;
  for (const TSegment& segment : chart.Segments()) {
    // Assigning starts the line afresh, so one string serves every segment.
    line = "plot";
    for (const std::int32_t value : {segment.X1, segment.Y1, segment.X2, segment.Y2}) {
      line += ' ';
      AppendInteger(line, value);
    }
    line += '\n';
    out << line;
  }
}

void FinishEncoded(TOutputFile& file, const std::string& path, std::string_view format, bool encoded) {
  file.Finish();
  if (!encoded) throw EOutputError(path, "the " + std::string(format) + " encoder failed");
}

}  // namespace quarnel::batch
