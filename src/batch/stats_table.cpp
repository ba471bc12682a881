#include "batch/stats_table.h"

#include <cmath>

#include "batch/csv_table.h"

namespace quarnel::sweep {

namespace {

constexpr std::string_view MeanSuffix = "_mean";

// stats.csv as the sweep wrote it before it had the columns n and M_sem:
// "runs" counted the runs that ended well, the standard error follows from
// the deviation, and two bookkeeping columns had means that are no
// measures. Read so that such a folder still gets its figures.
struct TEarlierStats {
  static constexpr const char* Count = "runs";
  static bool IsBookkeeping(const std::string& name) { return name == "exit_status" || name == "wall_seconds"; }
  static std::optional<double> Sem(const TMeasureStats& stats, std::int64_t n) {
    if (!stats.Sd || n < 2) return std::nullopt;
    return *stats.Sd / std::sqrt(static_cast<double>(n));
  }
};

}  // namespace

TStatsTable ReadStats(const std::string& text) {
  const TCsvTable table(text);
  const bool earlier = !table.Column("n") && table.Column(TEarlierStats::Count);
  TStatsTable stats;
  for (const std::string& column : table.Header()) {
    if (!column.ends_with(MeanSuffix)) continue;
    const std::string name = column.substr(0, column.size() - MeanSuffix.size());
    if (!earlier || !TEarlierStats::IsBookkeeping(name)) stats.Measures.push_back(name);
  }
  for (const TRecord& row : table.Rows()) {
    const std::optional<double> point = CsvNumber(table.Field(row, "point"));
    if (!point) continue;
    TPointStats& at = stats.Points[static_cast<std::int64_t>(*point)];
    at.N = static_cast<std::int64_t>(CsvNumber(table.Field(row, earlier ? TEarlierStats::Count : "n")).value_or(0));
    for (const std::string& name : stats.Measures) {
      TMeasureStats& measure = at.Measures[name];
      measure.Mean = CsvNumber(table.Field(row, name + "_mean"));
      measure.Sd = CsvNumber(table.Field(row, name + "_sd"));
      measure.Sem = earlier ? TEarlierStats::Sem(measure, at.N) : CsvNumber(table.Field(row, name + "_sem"));
    }
  }
  return stats;
}

}  // namespace quarnel::sweep
