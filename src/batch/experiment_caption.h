#pragma once
// What holds for every run of an experiment, as its figures say it in
// their captions and the sheet's PNG carries it in its texts.
#include <string>
#include <vector>

#include "batch/csv_table.h"
#include "batch/sweep_definition.h"

namespace quarnel::sweep {

// A line or two: the version that made the runs (runs.csv's, every one
// there is; this program's before there is a row), the lattice, the steps,
// the repetitions and their seeds; then the set-up options given for every
// run, where there are any.
std::vector<std::string> ExperimentCaption(const TSweepDefinition& definition, const TCsvTable& runs);

}  // namespace quarnel::sweep
