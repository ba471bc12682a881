#pragma once
// An experiment's stats.csv read back by its columns' names, for its
// figures: per point, the runs that ended well and each numeric measure's
// mean, standard deviation and standard error.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quarnel::sweep {

struct TMeasureStats {
  std::optional<double> Mean;
  std::optional<double> Sd;
  std::optional<double> Sem;
};

struct TPointStats {
  std::int64_t N = 0;  // runs that ended well
  std::map<std::string, TMeasureStats> Measures;
};

struct TStatsTable {
  std::vector<std::string> Measures;  // in the file's order
  std::map<std::int64_t, TPointStats> Points;
};

// text: the file's bytes, with the columns point, n and, for each measure
// M, M_mean, M_sd and M_sem.
TStatsTable ReadStats(const std::string& text);

}  // namespace quarnel::sweep
