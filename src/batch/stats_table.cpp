/*
 * Finds the measures from the header, where each column ending in _mean names one, then fills a
 * record per point with that measure's three numbers from each row.
 */
#include "batch/stats_table.h"

#include "batch/csv_table.h"

namespace quarnel::sweep {

namespace {

constexpr std::string_view MeanSuffix = "_mean";

}  // namespace

TStatsTable ReadStats(const std::string& text) {
  const TCsvTable table(text);
  TStatsTable stats;
  for (const std::string& column : table.Header()) {
    if (!column.ends_with(MeanSuffix)) continue;
    const std::string name = column.substr(0, column.size() - MeanSuffix.size());
    stats.Measures.push_back(name);
  }
  for (const TRecord& row : table.Rows()) {
    const std::optional<double> point = CsvNumber(table.Field(row, "point"));
    // A row whose point is not a number is left out; one that repeats a point writes over the
    // earlier one.
    if (!point) continue;
    TPointStats& at = stats.Points[static_cast<std::int64_t>(*point)];
    at.N = static_cast<std::int64_t>(CsvNumber(table.Field(row, "n")).value_or(0));
    for (const std::string& name : stats.Measures) {
      TMeasureStats& measure = at.Measures[name];
      measure.Mean = CsvNumber(table.Field(row, name + "_mean"));
      measure.Sd = CsvNumber(table.Field(row, name + "_sd"));
      measure.Sem = CsvNumber(table.Field(row, name + "_sem"));
    }
  }
  return stats;
}

}  // namespace quarnel::sweep
