#pragma once
// An experiment's stats.csv: per grid point, the mean and the standard
// deviation (n - 1) of every numeric column of runs.csv over the point's
// runs that ended well, so that points are compared at a glance.
#include <string>

#include "batch/sweep_definition.h"

namespace quarnel::sweep {

// runsCsv: the text of runs.csv. The columns: point, the varied
// parameters' texts, runs (that ended well), failed, then NAME_mean and
// NAME_sd for each of the runs' outcome columns whose values are all
// numbers (the sd empty for fewer than two runs).
std::string StatsCsv(const std::string& runsCsv, const TSweepDefinition& definition);

}  // namespace quarnel::sweep
