#pragma once
// What an invocation of quarnel-sweep says at its end: the runs it did and
// how many of them failed, the rows runs.csv keeps of the experiment's
// runs, the first reasons of the runs that failed, and whether the
// repetitions of some points are all the same run.
#include <cstdint>
#include <string>

#include "batch/sweep_experiment.h"

namespace quarnel::sweep {

// The runs of this invocation that have their row now.
struct TInvocationRuns {
  std::int64_t Done = 0;
  std::int64_t Failed = 0;
};

// The reasons shown of the runs that failed, the first distinct messages.
constexpr int ShownReasons = 3;

// runsCsv: the text of runs.csv. Lines, each "quarnel-sweep: ..." with its
// line break.
std::string EndingLines(const std::string& runsCsv, const TExperiment& experiment, const TInvocationRuns& now,
                        std::int64_t identicalPoints);

}  // namespace quarnel::sweep
