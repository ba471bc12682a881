/*
 * Builds the caption from two sources: the versions come from the rows of runs, the rest from the
 * definition, whose options are applied as those of a run.
 */
#include "batch/experiment_caption.h"

#include <algorithm>
#include <set>

#include "front/run_options.h"
#include "model/version.h"

namespace quarnel::sweep {

std::vector<std::string> ExperimentCaption(const TSweepDefinition& definition, const TCsvTable& runs) {
  // A set shows each version once, in string order, however many rows carry it.
  std::set<std::string> versions;
  for (const TRecord& row : runs.Rows()) {
    if (const std::string& version = runs.Field(row, "quarnel_version"); !version.empty()) versions.insert(version);
  }
  if (versions.empty()) versions.insert(std::string(ProgramVersion()));
  std::string line = "Quarnel";
  // The comparison holds for the first version only: 1.2 and 1.3 give "Quarnel 1.2, 1.3".
  for (const std::string& version : versions) line += (line == "Quarnel" ? " " : ", ") + version;
  // Starts from the defaults, so the lattice and the steps are known even where no option gives
  // them.
  TRunOptions every;
  ApplyArguments(RunOptionTable(definition.DecimalSymbol), every, definition.Options);
  const bool latticeVaried =
      std::ranges::any_of(definition.Varied, [](const TVaried& v) { return v.Name == "lattice"; });
  line += latticeVaried ? ", lattice varied"
                        : ", lattice " + std::to_string(every.Columns) + " × " + std::to_string(every.Rows) + " cells";
  line += ", " + std::to_string(every.Steps) + " steps";
  // Repetitions count from 0, so the last is Repeat - 1.
  const std::uint64_t last = definition.SeedOf(definition.Repeat - 1);
  line += definition.Repeat == 1 ? ", 1 run per point, seed " + std::to_string(definition.Seed)
                                 : ", " + std::to_string(definition.Repeat) + " runs per point, seeds " +
                                       std::to_string(definition.Seed) + " to " + std::to_string(last);
  std::vector<std::string> lines{line};
  if (!definition.Options.empty()) {
    std::string options = "every run:";
    for (const std::string& word : definition.Options) options += " " + word;
    lines.push_back(options);
  }
  return lines;
}

}  // namespace quarnel::sweep
