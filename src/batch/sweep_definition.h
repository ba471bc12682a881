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
  // Each run's measures every this many steps, into series.csv; 0: none.
  std::int32_t MeasuresEvery = 0;
  std::string DecimalSymbol = ".";
  // quarnel-batch's set-up options, as given: "--steps", "300", "--aging".
  std::vector<std::string> Options;

  // The points of the grid, the last varied parameter changing fastest.
  std::int64_t PointCount() const;
  std::int64_t RunCount() const { return PointCount() * Repeat; }
  // The varied parameters' texts at a place of the grid, in the order of
  // Varied.
  std::vector<std::string> PointValues(std::int64_t place) const;
  // Repetition r of every point runs with the seed Seed + r (wrapping at
  // 2^64), so that the points are compared on common random numbers.
  std::uint64_t SeedOf(std::int32_t repetition) const { return Seed + static_cast<std::uint64_t>(repetition); }
  // quarnel-batch's arguments for a repetition at a point (the varied
  // parameters' texts, in the order of Varied), outputs aside.
  std::vector<std::string> RunArguments(const std::vector<std::string>& values, std::int32_t repetition) const;
  // The text a set-up option (a field's, a check box's "0" or "1", or
  // lattice's COLSxROWS) has in every run, from the options or their
  // defaults.
  std::string SetUpText(const std::string& name) const;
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

// The definitions an "experiment" file holds, one Text() after the other;
// throws EFolderRefused for a line that none of them has, with its number.
std::vector<TSweepDefinition> ReadDefinitions(const std::string& text, const std::string& path);

}  // namespace quarnel::sweep
