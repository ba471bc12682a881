/*
 * Builds the closing report of a sweep as text and prints nothing itself. The counts of this
 * invocation come from the caller, while the kept and failed totals are counted afresh from the
 * text of runs.csv, so the two cover different spans. Failed rows are first gathered by run
 * number, then grouped by reason; the lines on reasons and on identical points appear only when
 * there is something to tell.
 */
#include "batch/sweep_endings.h"

#include <algorithm>
#include <map>
#include <vector>

#include "batch/csv_records.h"
#include "batch/sweep_rows.h"

namespace quarnel::sweep {

namespace {

std::string Runs(std::int64_t count) { return std::to_string(count) + (count == 1 ? " run" : " runs"); }

}  // namespace

std::string EndingLines(const std::string& runsCsv, const TExperiment& experiment, const TInvocationRuns& now,
                        std::int64_t identicalPoints) {
  const std::vector<TRecord> records = ReadCsvRecords(runsCsv);
  // The failed runs' messages, in the order of the runs.
  std::map<std::int64_t, std::string> failed;
  std::int64_t kept = 0;
  if (!records.empty()) {
    const TRecord& header = records[0];
    // A column that the header lacks gets the index header.size(), which the tests against
    // row.size() below turn away.
    const auto column = [&header](const char* name) {
      return static_cast<std::size_t>(std::ranges::find(header, name) - header.begin());
    };
    const std::size_t status = column("exit_status"), message = column("message");
    for (std::size_t r = 1; r < records.size(); ++r) {
      const TRecord& row = records[r];
      // A row of another width than the header, such as one cut short, counts neither as kept nor
      // as failed.
      if (row.size() != header.size()) continue;
      ++kept;
      if (status < row.size() && row[status] != "0") {
        failed[RunNumber(row[0])] = message < row.size() && !row[message].empty() ? row[message]
                                                                                   : "exit status " + row[status];
      }
    }
  }
  std::string text = "quarnel-sweep: " + Runs(now.Done) + " done now, " + std::to_string(now.Failed) +
                     " of them failed; runs.csv keeps " + std::to_string(kept) + " of the experiment's " +
                     Runs(experiment.RunCount()) + " (" + std::to_string(kept - static_cast<std::int64_t>(failed.size())) +
                     " ended well, " + std::to_string(failed.size()) + " failed)\n";
  if (!failed.empty()) {
    // Each reason once, with its first run and how many more it stopped.
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> reasons;
    // The map goes by run number, so a reason's front run is its lowest and the reasons follow the
    // order of their first runs. Runs 4, 7 and 9 failing alike read "(run 4 and 2 more)".
    for (const auto& [run, why] : failed) {
      const auto known = std::ranges::find(reasons, why, &std::pair<std::string, std::vector<std::int64_t>>::first);
      if (known == reasons.end()) reasons.push_back({why, {run}});
      else known->second.push_back(run);
    }
    text += "quarnel-sweep: why runs failed:";
    for (std::size_t k = 0; k < reasons.size() && k < ShownReasons; ++k) {
      const auto& [why, runs] = reasons[k];
      text += std::string(k == 0 ? " " : "; ") + why + " (run " + std::to_string(runs.front()) +
              (runs.size() > 1 ? " and " + std::to_string(runs.size() - 1) + " more" : "") + ")";
    }
    // With five distinct reasons, three are shown and the line ends with "and 2 other reasons".
    if (reasons.size() > ShownReasons) {
      const std::size_t others = reasons.size() - ShownReasons;
      text += "; and " + std::to_string(others) + (others == 1 ? " other reason" : " other reasons") +
              " (runs.csv's message column)";
    }
    text += "\n";
  }
  if (identicalPoints > 0) {
    text += "quarnel-sweep: the repetitions of " + std::to_string(identicalPoints) + " of " +
            std::to_string(experiment.PointCount()) +
            " points are identical (the same potential sum; stats.csv's identical_repetitions): without noise, "
            "another seed changes nothing\n";
  }
  return text;
}

}  // namespace quarnel::sweep
