#pragma once
// What an experiment runs: a grid of varied parameters, each point run a
// number of times, on quarnel-batch's own set-up options. It is written to
// the experiment's folder, so that the same command goes on with it and
// another one is refused.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::sweep {

// A command line that cannot be run: exit status 2, with the usage.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A folder the sweep does not work in as it stands (a file, one it cannot
// write, one another sweep holds, a runs.csv it cannot take as it is):
// exit status 2, with what to do.
class EFolderRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The runs of a grid beyond which it is run only on --yes: its stats.csv
// and sheet.html alone then take minutes and hundreds of megabytes.
constexpr std::int64_t LargeGrid = 100000;

struct TVaried {
  std::string Name;  // the option's name without "--": "threshold"
  std::vector<std::string> Values;
};

struct TSweepDefinition {
  std::vector<TVaried> Varied;
  std::int32_t Repeat = 1;
  std::uint64_t Seed = 1;
  std::string DecimalSymbol = ".";
  // quarnel-batch's set-up options, as given: "--steps", "300", "--aging".
  std::vector<std::string> Options;

  std::int64_t PointCount() const;
  std::int64_t RunCount() const { return PointCount() * Repeat; }
  // Runs are numbered point by point, the repetitions of a point together;
  // the last varied parameter changes fastest from point to point.
  std::int64_t PointOf(std::int64_t run) const { return run / Repeat; }
  std::int32_t RepetitionOf(std::int64_t run) const { return static_cast<std::int32_t>(run % Repeat); }
  // Repetition r of every point runs with the seed Seed + r (wrapping at
  // 2^64), so that the points are compared on common random numbers.
  std::uint64_t SeedOf(std::int64_t run) const { return Seed + static_cast<std::uint64_t>(RepetitionOf(run)); }
  // The varied parameters' texts at a point, in the order of Varied.
  std::vector<std::string> PointValues(std::int64_t point) const;
  // quarnel-batch's arguments for a run, outputs aside.
  std::vector<std::string> RunArguments(std::int64_t run) const;
  // The text of the folder's "experiment" file.
  std::string Text() const;
};

inline constexpr std::int32_t AllRepetitions = -1;
inline bool ShowsRepetition(std::int32_t shown, std::int32_t repetition) {
  return shown == AllRepetitions || shown == repetition;
}

struct TSweepCommand {
  std::string Folder;
  TSweepDefinition Definition;
  int Jobs = 0;  // 0: the cores the process may use
  bool List = false;
  // Wait for a sweep that holds the folder, rather than refuse.
  bool Wait = false;
  // Run a grid of more than LargeGrid runs.
  bool Yes = false;
  bool Help = false;
  bool Version = false;
  // The page's address, which the sheet's tiles link to; empty: the page
  // copied into the folder.
  std::string Page;
  // The measures plotted; empty: every one.
  std::vector<std::string> Plot;
  // The repetition the sheet shows, or AllRepetitions.
  std::int32_t SheetRepetition = 0;
  // The runs as a Slurm job array: runs per task, tasks at once (0: as
  // Slurm sees fit), sbatch's further arguments.
  bool Slurm = false;
  int SlurmChunk = 1;
  int SlurmThrottle = 0;
  std::vector<std::string> SlurmArguments;
};

// The arguments after the program name; throws EUsageError.
TSweepCommand ParseSweepCommand(std::span<const std::string_view> args);

std::string SweepUsage();

// The first line where two definitions' texts differ, as "LINE" against
// "LINE"; empty where they are the same.
std::string Difference(const std::string& written, const std::string& asked);

}  // namespace quarnel::sweep
