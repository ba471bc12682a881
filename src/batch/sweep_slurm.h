#pragma once
// An experiment's runs as one Slurm job array. Each task runs its chunk of
// the commands, and each run writes its row to a file of its own
// (DIR/rows/RUN.csv), which the sweep takes into runs.csv once the array
// is over. A task that did not finish leaves its runs without a row, so the
// next invocation submits them again.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/sweep_definition.h"
#include "batch/sweep_processes.h"

namespace quarnel::sweep {

// Slurm's programs are not where this machine finds programs.
class ESlurmMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Submits the jobs (quarnel-batch's arguments, row files included), says
// the job's id, and waits for the array to end, on a terminal with the rows
// that came and the tasks pending, running and done. Slurm's programs are
// taken from PATH. A stop signal cancels the array, by its id, and is
// returned; 0 otherwise. rowsBefore of runCount rows were there before.
// Throws ESlurmMissing, and std::runtime_error where sbatch refuses.
int RunOnSlurm(const std::filesystem::path& folder, const std::string& batch, const std::vector<TRunJob>& jobs,
               const TSweepCommand& command, std::int64_t rowsBefore, std::int64_t runCount);

}  // namespace quarnel::sweep
