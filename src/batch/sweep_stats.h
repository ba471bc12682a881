#pragma once
// An experiment's stats.csv: per grid point, the mean, the standard
// deviation (n - 1) and the standard error of every numeric measure of
// runs.csv over the point's runs that ended well, so that points are
// compared at a glance and plotted with error bars.
#include <cstdint>
#include <string>

#include "batch/sweep_experiment.h"

namespace quarnel::sweep {

struct TStats {
  std::string Csv;
  // The points whose repetitions (two or more that ended well) are all
  // the same run: the same potential_sum_hex.
  std::int64_t IdenticalPoints = 0;
};

// runsCsv: the text of runs.csv. The columns: point, the varied
// parameters' texts, n (runs that ended well), failed,
// identical_repetitions (1 for such a point, else 0), then NAME_mean,
// NAME_sd and NAME_sem for each of the runs' measures whose values are
// all numbers (sd and sem empty for fewer than two runs). The inputs and
// the bookkeeping (exit_status, wall_seconds, potential_sum_hex,
// quarnel_version, ...) have none.
TStats StatsCsv(const std::string& runsCsv, const TExperiment& experiment);

}  // namespace quarnel::sweep
