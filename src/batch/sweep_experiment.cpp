/*
 * Numbers the points and runs of an experiment that may have grown through several definitions,
 * and decides whether a new command may grow it. Grown tests the asked definition against the kept
 * ones with Conflict and appends it. The constructor replays the definitions from the oldest, puts
 * each grid in the last one's terms with PointsIn, and numbers only points and repetitions not met
 * before. Numbers are not stored but follow from this replay, so a change to its order would
 * detach rows already written from their runs.
 */
#include "batch/sweep_experiment.h"

#include <algorithm>
#include <map>
#include <optional>

#include "front/run_options.h"

namespace quarnel::sweep {

namespace {

// Null when the name is not varied; otherwise a pointer into definition.Varied, from which
// PointsIn works out the index.
const TVaried* FindVaried(const TSweepDefinition& definition, const std::string& name) {
  const auto at = std::ranges::find(definition.Varied, name, &TVaried::Name);
  return at == definition.Varied.end() ? nullptr : &*at;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : between) + word;
  return text;
}

// A definition's set-up options, each with its value but for a switch,
// leaving out those that later varies and earlier did not: they became
// varied parameters.
std::vector<std::vector<std::string>> FixedOptions(const TSweepDefinition& earlier, const TSweepDefinition& later) {
  const std::vector<TRunOption> table = RunOptionTable(earlier.DecimalSymbol);
  std::vector<std::vector<std::string>> options;
  for (std::size_t k = 0; k < earlier.Options.size(); ++k) {
    std::vector<std::string> option{earlier.Options[k]};
    const TRunOption* run = FindRunOption(table, option[0]);
    // An option that takes a value brings the next word with it: "--steps", "300", "--aging"
    // becomes {"--steps", "300"} and {"--aging"} if the last is a switch.
    if (run != nullptr && !run->Value.empty() && k + 1 < earlier.Options.size()) option.push_back(earlier.Options[++k]);
    const std::string name = option[0].substr(2);
    if (&earlier != &later && FindVaried(later, name) != nullptr && FindVaried(earlier, name) == nullptr) continue;
    options.push_back(std::move(option));
  }
  return options;
}

std::string OptionsText(const std::vector<std::vector<std::string>>& options) {
  std::vector<std::string> words;
  for (const std::vector<std::string>& option : options) words.push_back(Joined(option, " "));
  return words.empty() ? "no set-up option" : Joined(words, " ");
}

// What makes later leave out runs of earlier, or run them otherwise, and
// what to do; empty where later holds every run of earlier as it ran.
std::string Conflict(const TSweepDefinition& earlier, const TSweepDefinition& later) {
  if (later.Seed != earlier.Seed) {
    return "its runs have the seed " + std::to_string(earlier.Seed) + " + the repetition, --seed " +
           std::to_string(later.Seed) + " others: give --seed " + std::to_string(earlier.Seed) +
           ", or another folder for other seeds";
  }
  // Tested ahead of the values, which are compared as texts: 0.5 and 0,5 would not match below.
  if (later.DecimalSymbol != earlier.DecimalSymbol) {
    return "its texts are written with the decimal symbol \"" + earlier.DecimalSymbol + "\", this command's with \"" +
           later.DecimalSymbol + "\": give --decimal-symbol " + earlier.DecimalSymbol;
  }
  if (later.MeasuresEvery != earlier.MeasuresEvery) {
    const auto every = [](std::int32_t n) { return "every " + std::to_string(n) + " steps"; };
    if (earlier.MeasuresEvery == 0) {
      return "its runs have no series, this command's would have their measures " + every(later.MeasuresEvery) +
             ": leave --measures-every out, or give another folder for the series";
    }
    return "its runs have their measures " + every(earlier.MeasuresEvery) + " in series.csv, this command's " +
           (later.MeasuresEvery == 0 ? std::string("none") : every(later.MeasuresEvery)) +
           ": give --measures-every " + std::to_string(earlier.MeasuresEvery) +
           ", or another folder for other series";
  }
  if (later.Repeat < earlier.Repeat) {
    return "it has " + std::to_string(earlier.Repeat) + " repetitions of every point, --repeat " +
           std::to_string(later.Repeat) + " would leave some out: give --repeat " + std::to_string(earlier.Repeat) +
           " or more";
  }
  for (const TVaried& varied : earlier.Varied) {
    const TVaried* now = FindVaried(later, varied.Name);
    const std::string values = Joined(varied.Values, ",");
    if (now == nullptr) {
      return "it varies " + varied.Name + " (" + values + "), this command does not: give --vary " + varied.Name +
             " with those values (and more, if you like)";
    }
    for (const std::string& value : varied.Values) {
      // Counts are compared, not mere presence, since a value given twice makes two points:
      // 0.1,0.1 before and 0.1 now gives 1 < 2, a conflict.
      if (std::ranges::count(now->Values, value) < std::ranges::count(varied.Values, value)) {
        return "it has runs at " + varied.Name + " = " + value + ", which this command's --vary " + varied.Name +
               " leaves out: give every value it has (" + values + ") and more, if you like";
      }
    }
  }
  for (const TVaried& varied : later.Varied) {
    if (FindVaried(earlier, varied.Name) != nullptr) continue;
    // The old runs can be points of the new grid only if the text they ran with, given or default,
    // is among the new values: with 5 fixed, values 3,5 grow the experiment and 3,4 are refused.
    const std::string fixed = earlier.SetUpText(varied.Name);
    if (std::ranges::find(varied.Values, fixed) == varied.Values.end()) {
      return "its runs ran with " + varied.Name + " " + fixed + ", which this command's --vary " + varied.Name +
             " leaves out: add " + fixed + " to its values, so that they are points of the grown grid";
    }
  }
  // Options that became varied are gone from before; the second call passes later twice and so
  // drops nothing. What is left must match word for word and in the same order.
  const auto before = FixedOptions(earlier, later);
  const auto now = FixedOptions(later, later);
  if (before != now) {
    return "its runs ran with " + OptionsText(before) + ", this command gives " + OptionsText(now) +
           ": give the same set-up options (one may become a --vary with its text among the values), or another "
           "folder for another set-up";
  }
  return {};
}

// Each place of earlier's grid as a point of later's: the varied texts in
// later's order, an option that later varies at the text earlier fixed.
std::vector<std::vector<std::string>> PointsIn(const TSweepDefinition& earlier, const TSweepDefinition& later) {
  // For each parameter of later, either its index in earlier's Varied or the text that earlier
  // fixed. If earlier varied a over 1,2 with b fixed at 5, and later varies b, then a, the points
  // are {5, 1} and {5, 2}. Conflict must have passed first, since a parameter that later lacks
  // would be dropped here.
  std::vector<std::optional<std::size_t>> from;
  std::vector<std::string> fixed;
  for (const TVaried& varied : later.Varied) {
    const TVaried* there = FindVaried(earlier, varied.Name);
    from.push_back(there == nullptr ? std::nullopt
                                    : std::optional<std::size_t>(static_cast<std::size_t>(there - earlier.Varied.data())));
    fixed.push_back(there == nullptr ? earlier.SetUpText(varied.Name) : std::string());
  }
  std::vector<std::vector<std::string>> points;
  for (std::int64_t place = 0; place < earlier.PointCount(); ++place) {
    const std::vector<std::string> values = earlier.PointValues(place);
    std::vector<std::string> point;
    for (std::size_t k = 0; k < from.size(); ++k) point.push_back(from[k] ? values[*from[k]] : fixed[k]);
    points.push_back(std::move(point));
  }
  return points;
}

}  // namespace

TExperiment::TExperiment(std::vector<TSweepDefinition> definitions) : FDefinitions(std::move(definitions)) {
  const TSweepDefinition& current = FDefinitions.back();
  // A point by its texts and, where a grid has the same texts twice (a
  // value given twice), which of them it is.
  std::map<std::pair<std::vector<std::string>, int>, std::int64_t> numbers;
  for (const TSweepDefinition& definition : FDefinitions) {
    // Needed here too, as definitions read back from a file have not been through Grown.
    if (const std::string conflict = Conflict(definition, current); !conflict.empty()) throw EFolderRefused(conflict);
    std::map<std::vector<std::string>, int> seen;
    std::vector<std::int64_t> at;
    for (std::vector<std::string>& values : PointsIn(definition, current)) {
      const int occurrence = seen[values]++;
      // PointCount() is read before the point is added, so a new point gets the next free index.
      const auto [entry, added] = numbers.try_emplace({values, occurrence}, PointCount());
      if (added) FPoints.push_back({std::move(values), {}});
      at.push_back(entry->second);
    }
    for (const std::int64_t point : at) {
      TPoint& numbered = FPoints[static_cast<std::size_t>(point)];
      // Only repetitions beyond those already numbered are added. Two points with Repeat 2 have
      // runs 0 to 3; grown to Repeat 3, point 0 gets run 4 and point 1 run 5.
      for (auto r = static_cast<std::int32_t>(numbered.Runs.size()); r < definition.Repeat; ++r) {
        numbered.Runs.push_back(RunCount());
        FRuns.emplace_back(point, r);
      }
    }
    // Only the last definition's places make the current grid: values 1,3 grown to 1,2,3 give the
    // points 0, 2, 1.
    if (&definition == &current) FGrid = std::move(at);
  }
}

std::vector<std::string> TExperiment::RunArguments(std::int64_t run) const {
  return Current().RunArguments(PointValues(PointOf(run)), RepetitionOf(run));
}

std::string TExperiment::Text() const {
  std::string text;
  for (const TSweepDefinition& definition : FDefinitions) text += definition.Text();
  return text;
}

TExperiment Grown(const TExperiment& kept, const TSweepDefinition& asked, const std::string& folder) {
  if (asked.Text() == kept.Current().Text()) return kept;
  std::vector<TSweepDefinition> definitions = kept.Definitions();
  // The constructor makes the same test, but here the message can name the folder.
  for (const TSweepDefinition& definition : definitions) {
    if (const std::string conflict = Conflict(definition, asked); !conflict.empty()) {
      throw EFolderRefused(folder + " holds another experiment: " + conflict);
    }
  }
  definitions.push_back(asked);
  return TExperiment(std::move(definitions));
}

}  // namespace quarnel::sweep
