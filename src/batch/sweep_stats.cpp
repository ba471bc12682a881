/*
 * Turns the text of runs.csv into that of stats.csv. Rows are first put in run order and parted by
 * grid point into good and failed, then the measures are chosen by looking at the good rows of all
 * points together, and last one line is written per grid point. The header and the lines walk the
 * same list of chosen columns, which keeps them aligned. The row lists hold pointers into the
 * parsed records, so those must stay unchanged until the text is done.
 */
#include "batch/sweep_stats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "batch/csv_field.h"
#include "batch/csv_table.h"
#include "batch/sweep_rows.h"

namespace quarnel::sweep {

namespace {

// The shortest digits that read back as the same double, whatever the locale; 32 characters hold
// any double so written.
std::string Text(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The outcome's columns that are no measure of the crystal.
constexpr std::string_view Bookkeeping[] = {"exit_status", "message", "potential_sum_hex", "wall_seconds",
                                            "quarnel_version", "command"};

}  // namespace

TStats StatsCsv(const std::string& runsCsv, const TExperiment& experiment) {
  const std::vector<TRecord> records = ReadCsvRecords(runsCsv);
  if (records.empty()) return {};
  const TRecord& header = records[0];
  // A name the header lacks gives header.size(), one past the last column.
  const auto column = [&header](const std::string& name) {
    for (std::size_t k = 0; k < header.size(); ++k) {
      if (header[k] == name) return k;
    }
    return header.size();
  };
  const std::size_t pointColumn = column("point");
  const std::size_t statusColumn = column("exit_status");
  // The rows of the runs that ended well, point by point, in the order of
  // their runs whatever the order they finished in, so that the same rows
  // are summed alike; the failed ones are counted.
  std::vector<const TRecord*> byRun;
  for (std::size_t r = 1; r < records.size(); ++r) {
    // A row with more or fewer fields than the header counts neither as good nor as failed. Every
    // row kept can thus be indexed by any column of the header.
    if (records[r].size() == header.size()) byRun.push_back(&records[r]);
  }
  std::ranges::stable_sort(byRun, {}, [](const TRecord* record) { return RunNumber((*record)[0]); });
  std::map<std::int64_t, std::vector<const TRecord*>> good;
  std::map<std::int64_t, int> failed;
  for (const TRecord* row : byRun) {
    const TRecord& record = *row;
    // A point that is no number becomes -1, which the lines below, counted from 0, do not reach.
    const auto point = static_cast<std::int64_t>(CsvNumber(record[pointColumn]).value_or(-1));
    if (record[statusColumn] == "0") good[point].push_back(&record);
    else ++failed[point];
  }
  // The outcome's columns (the summary's inputs come first, up to steps)
  // whose every value, where there is one, is a number.
  std::vector<std::size_t> numeric;
  // Without a steps column the start lies beyond the header and no measure is taken.
  for (std::size_t k = column("steps") + 1; k < header.size(); ++k) {
    if (std::ranges::find(Bookkeeping, header[k]) != std::end(Bookkeeping)) continue;
    // A column empty in all good rows is left out, and a single text that is no number drops it
    // for every point, since all lines share one header.
    bool any = false, all = true;
    for (const auto& [point, rows] : good) {
      for (const TRecord* record : rows) {
        if ((*record)[k].empty()) continue;
        any = true;
        all = all && CsvNumber((*record)[k]).has_value();
      }
    }
    if (any && all) numeric.push_back(k);
  }
  const std::size_t sumColumn = column("potential_sum_hex");
  TStats stats;
  std::string& text = stats.Csv;
  text = "point";
  for (const TVaried& varied : experiment.Current().Varied) text += "," + varied.Name;
  text += ",n,failed,identical_repetitions";
  for (const std::size_t k : numeric) text += "," + header[k] + "_mean," + header[k] + "_sd," + header[k] + "_sem";
  text += '\n';
  for (std::int64_t point = 0; point < experiment.PointCount(); ++point) {
    text += std::to_string(point);
    for (const std::string& value : experiment.PointValues(point)) text += "," + CsvField(value);
    // A point without good runs gets an empty list here, and so still a line, with n 0 and empty
    // measures.
    const std::vector<const TRecord*>& rows = good[point];
    const bool identical = rows.size() >= 2 && sumColumn < header.size() &&
                           std::ranges::all_of(rows, [&](const TRecord* record) {
                             return (*record)[sumColumn] == (*rows.front())[sumColumn];
                           });
    stats.IdenticalPoints += identical ? 1 : 0;
    text += "," + std::to_string(rows.size()) + "," + std::to_string(failed[point]) + (identical ? ",1" : ",0");
    for (const std::size_t k : numeric) {
      // Empty fields are passed over, so a measure can rest on fewer values than the line's n. For
      // 2, 4 and 6: sum is 0 + 2 + 4 = 6, mean 2 + 6 / 3 = 4, squares 4 + 0 + 4 = 8, sd the root
      // of 8 / 2, which is 2, and the standard error 2 / sqrt(3), about 1.155.
      std::vector<double> values;
      for (const TRecord* record : rows) {
        if (const auto value = CsvNumber((*record)[k])) values.push_back(*value);
      }
      // About the first value, so that equal values have themselves as
      // their mean, exactly.
      double sum = 0;
      for (const double value : values) sum += value - values.front();
      const double mean = values.empty() ? 0 : values.front() + sum / static_cast<double>(values.size());
      double squares = 0;
      for (const double value : values) squares += (value - mean) * (value - mean);
      const double sd = values.size() < 2 ? 0 : std::sqrt(squares / static_cast<double>(values.size() - 1));
      text += "," + (values.empty() ? std::string() : Text(mean));
      text += "," + (values.size() < 2 ? std::string() : Text(sd));
      text += "," + (values.size() < 2 ? std::string() : Text(sd / std::sqrt(static_cast<double>(values.size()))));
    }
    text += '\n';
  }
  return stats;
}

}  // namespace quarnel::sweep
