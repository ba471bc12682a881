/*
 * Keeps the per-step measures of an experiment's runs in one CSV file. Opening reads the file
 * whole, holds each row against the experiment and the rows of TRunRows, and rewrites, cuts or
 * creates the file as needed before it is opened for appending. Append then puts the run's own
 * columns before each line of its measures and writes the lines together. The experiment is held
 * by reference, so it must outlive the object.
 */
#include "batch/sweep_series.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "batch/csv_field.h"
#include "batch/csv_records.h"
#include "files/output_file.h"

namespace quarnel::sweep {

namespace {

// A row's measures in the columns of measures: from is where each stands
// in the row.
std::string Measures(const TRecord& fields, const std::vector<std::optional<std::size_t>>& from) {
  std::string text;
  // A measure without a place in the row gives an empty field, so the columns stay in step: places
  // 4, none and 5 give "a,,b" where fields 4 and 5 hold a and b.
  for (std::size_t k = 0; k < from.size(); ++k) text += (k > 0 ? "," : "") + (from[k] ? CsvField(fields[*from[k]]) : "");
  return text;
}

}  // namespace

TSeriesRows::TSeriesRows(const std::string& path, const std::string& measuresHeader, const TExperiment& experiment,
                         const TRunRows& rows)
    : FPath(path), FMeasuresHeader(measuresHeader), FExperiment(experiment) {
  std::string header = "run,point";
  for (const TVaried& varied : experiment.Current().Varied) header += "," + CsvField(varied.Name);
  header += ",repetition," + measuresHeader + "\n";
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::vector<TCsvRecord> records = ReadCsvRecordsAt(text);
  // Where the last whole record ends; what text holds past it is a torn write.
  const std::size_t whole = records.empty() ? 0 : records.back().End;
  std::vector<const TCsvRecord*> kept;
  bool dropped = false;
  // Where each measure stands in a row of the file: a file of an earlier
  // version may lack some.
  std::vector<std::optional<std::size_t>> from;
  const bool sameHeader = text.starts_with(header);
  if (!records.empty()) {
    const TRecord& columns = records[0].Fields;
    const auto repetition = std::ranges::find(columns, "repetition");
    // The varied parameters before repetition are not compared here, since Prefix makes them anew
    // from the run's number.
    const auto among = repetition == columns.end()
                           ? std::nullopt
                           : ColumnsAmong(TRecord(repetition + 1, columns.end()), ReadCsvRecords(measuresHeader + "\n").front());
    if (columns.size() < 2 || columns[0] != "run" || columns[1] != "point" || !among) {
      throw EFolderRefused(path + " holds the series of another program or version: its first line differs; move "
                                  "it away, or give the experiment another folder");
    }
    from = *among;
    for (std::optional<std::size_t>& at : from) {
      // Turns a place among the measures into one in the whole row: in run,point,a,repetition,step
      // the repetition is at 3, so step goes from 0 to 4.
      if (at) *at += static_cast<std::size_t>(repetition - columns.begin()) + 1;
    }
    std::set<std::int64_t> seen;
    for (std::size_t r = 1; r < records.size(); ++r) {
      const TCsvRecord& record = records[r];
      const std::int64_t run = RunNumber(record.Fields[0]);
      // The width asked for is that of the file's own header, so rows written before a parameter
      // was added pass.
      if (!record.WellFormed || record.Fields.size() != columns.size() || run < 0 || run >= experiment.RunCount()) {
        throw EFolderRefused(path + " line " + std::to_string(record.Line) +
                             " is no row of this experiment's series: take that line out, or move series.csv and "
                             "runs.csv away to run every run again");
      }
      // The series of a run without a row: it is run again.
      if (!rows.EndedWell(run)) {
        // EndedWell is false for a failed run too, so its series goes as well.
        dropped = true;
        continue;
      }
      kept.push_back(&record);
      seen.insert(run);
    }
    for (std::int64_t run = 0; run < experiment.RunCount(); ++run) FMissing += rows.EndedWell(run) && !seen.contains(run);
  }
  if (!records.empty() && (dropped || !sameHeader)) {
    // Written anew whole, in place of the old file: this sweep alone has
    // the folder.
    TOutputFile out(path, StandardOutputStream());
    out.Stream() << header;
    for (const TCsvRecord* record : kept) {
      const std::int64_t run = RunNumber(record->Fields[0]);
      if (sameHeader) out.Stream() << std::string_view(text).substr(record->Begin, record->End - record->Begin);
      else out.Stream() << Prefix(run) << Measures(record->Fields, from) << '\n';
    }
    out.Finish();
    out.Publish();
  }
  // Opened after the rewrite is published, so that rows are appended to the file now at path.
  FDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (FDescriptor < 0) throw EOutputError(path, std::strerror(errno), errno);
  // A torn write goes; so does a header that none ends.
  if ((records.empty() || (!dropped && sameHeader)) && whole < text.size()) {
    if (::ftruncate(FDescriptor, static_cast<off_t>(whole)) != 0) throw EOutputError(path, std::strerror(errno), errno);
  }
  if (records.empty()) WriteSynced(FDescriptor, header, path);
}

TSeriesRows::~TSeriesRows() {
  if (FDescriptor >= 0) ::close(FDescriptor);
}

// Ends with a comma, so a line of measures can follow directly: run 7 of point 3, value 0.5,
// repetition 1 gives "7,3,0.5,1,".
std::string TSeriesRows::Prefix(std::int64_t run) const {
  std::string prefix = std::to_string(run) + "," + std::to_string(FExperiment.PointOf(run));
  for (const std::string& value : FExperiment.PointValues(FExperiment.PointOf(run))) prefix += "," + CsvField(value);
  return prefix + "," + std::to_string(FExperiment.RepetitionOf(run)) + ",";
}

void TSeriesRows::Append(std::int64_t run, const std::string& measures) {
  const std::string first = FMeasuresHeader + "\n";
  if (!measures.starts_with(first) || !measures.ends_with('\n')) {
    throw std::runtime_error("the measures of run " + std::to_string(run) + " are not whole");
  }
  const std::string prefix = Prefix(run);
  std::string rows;
  for (std::size_t at = first.size(); at < measures.size();) {
    // The check above ensures a last line end, so find has a hit for each line; a miss would wrap
    // end to 0 and the loop would start over.
    const std::size_t end = measures.find('\n', at) + 1;
    rows += prefix;
    rows.append(measures, at, end - at);
    at = end;
  }
  WriteSynced(FDescriptor, rows, FPath);
}

}  // namespace quarnel::sweep
