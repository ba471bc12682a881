#pragma once
// An experiment's runs as one Slurm job array. Each task runs its chunk of
// the commands, and each run writes its row to a file of its own
// (DIR/rows/RUN.csv), which the sweep takes into runs.csv once the array
// is over. A task that did not finish leaves its runs without a row, so the
// next invocation submits them again.
#include <filesystem>
#include <string>
#include <vector>

#include "batch/sweep_definition.h"
#include "batch/sweep_processes.h"

namespace quarnel::sweep {

// Submits the jobs (quarnel-batch's arguments, row files included) and
// waits for the array to end. Returns the signal that stopped the wait
// (the array is then cancelled), or 0. Throws std::runtime_error where
// sbatch refuses.
int RunOnSlurm(const std::filesystem::path& folder, const std::string& batch, const std::vector<TRunJob>& jobs,
               const TSweepCommand& command);

}  // namespace quarnel::sweep
