// quarnel-sweep: quarnel-batch over a grid of parameters, in a folder that
// keeps every finished run's row, so that an interrupted experiment goes
// on where it stopped.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/exit_codes.h"
#include "batch/progress_bar.h"
#include "batch/published_file.h"
#include "batch/sweep_definition.h"
#include "batch/sweep_endings.h"
#include "batch/sweep_experiment.h"
#include "batch/sweep_lock.h"
#include "batch/sweep_plots.h"
#include "batch/sweep_processes.h"
#include "batch/sweep_rows.h"
#include "batch/sweep_series.h"
#include "batch/sweep_sheet.h"
#include "batch/sweep_slurm.h"
#include "batch/sweep_stats.h"
#include "files/output_file.h"
#include "model/limits.h"
#include "model/version.h"
#include "render/text_drawing.h"
#include "system/cores.h"

namespace quarnel::sweep {
namespace {

namespace fs = std::filesystem;
using batch::ExitDone;
using batch::ExitSignalled;
using batch::ExitWriteFailed;

// Where this program lies: quarnel-batch is installed beside it.
fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// A run's command: by the program's name in a row, to repeat it anywhere;
// by its path for --list, to run it as it stands.
std::string CommandLine(const std::vector<std::string>& arguments, const std::string& program = "quarnel-batch") {
  std::string line = ShellQuoted(program);
  for (const std::string& argument : arguments) line += " " + ShellQuoted(argument);
  return line;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The experiment in its folder: written the first time; the same one goes
// on, one that grows it is kept grown, and another is refused.
TExperiment KeepExperiment(const fs::path& folder, const TSweepDefinition& asked) {
  const fs::path file = folder / "experiment";
  if (!fs::exists(file)) {
    Publish(file, asked.Text());
    return TExperiment({asked});
  }
  const TExperiment kept = [&file] {
    try {
      return TExperiment(ReadDefinitions(ReadFile(file), file.string()));
    } catch (const EFolderRefused& error) {
      // A definition that no later one holds: not a file this program grew.
      if (std::string_view(error.what()).starts_with(file.string())) throw;
      throw EFolderRefused(file.string() + " is not as quarnel-sweep grows an experiment (" + error.what() +
                           "): move the folder's files away, or give the experiment another folder");
    }
  }();
  TExperiment experiment = Grown(kept, asked, folder.string());
  if (experiment.RunCount() > kept.RunCount()) {
    Publish(file, experiment.Text());
    std::cerr << "quarnel-sweep: the experiment in " << folder.string() << " grows from " << kept.RunCount() << " to "
              << experiment.RunCount() << " runs; the " << kept.RunCount()
              << " it had keep their numbers, rows and seeds\n";
  }
  return experiment;
}

// A summary row's exit status; -1 for a row that is not whole.
int SummaryStatus(const std::string& header, const std::string& row) {
  const std::vector<TRecord> records = ReadCsvRecords(header + "\n" + row);
  if (records.size() != 2 || records[0].size() != records[1].size() || row.empty() || row.back() != '\n') return -1;
  for (std::size_t k = 0; k < records[0].size(); ++k) {
    if (records[0][k] == "exit_status") return std::atoi(records[1][k].c_str());
  }
  return -1;
}

// The column names of an output ("--summary", "--measures"), from the
// quarnel-batch that runs the runs.
std::string OutputHeader(const std::string& batch, const std::string& output) {
  std::string header;
  RunProcesses(batch, {{0, {"--steps", "0", "--lattice", "1x1", output, "-"}}}, 1, [&](const TRunEnd& end) {
    if (end.Status != 0) throw std::runtime_error("cannot run " + batch + ": " + end.Errors);
    header = end.Output.substr(0, end.Output.find('\n'));
    return true;
  });
  return header;
}

// A run that ended with its row: done, failed or not, since it would fail
// the same way again; not one stopped by a signal, nor one whose outputs
// could not be written (a full disk), which are run again.
bool Finished(int status, const std::string& row) {
  return !row.empty() && status != batch::ExitWriteFailed && status < ExitSignalled;
}

// Where a run's measures are written, to be taken into series.csv.
fs::path SeriesPath(const fs::path& folder, std::int64_t run) {
  return fs::absolute(folder) / "series" / (std::to_string(run) + ".csv");
}

// A run's row that ended well goes to runs.csv after its series: a run
// counts as done with both. Nothing is written for a run whose measures
// are not whole: it is run again. Throws EOutputError.
void Keep(const fs::path& folder, const TExperiment& experiment, TRunRows& rows, TSeriesRows* series,
          std::int64_t run, const std::string& row, int status) {
  if (series != nullptr && status == 0) {
    try {
      series->Append(run, ReadFile(SeriesPath(folder, run)));
    } catch (const EOutputError&) {
      throw;
    } catch (const std::runtime_error& error) {
      std::cerr << "quarnel-sweep: " << error.what() << "; it runs again next time\n";
      return;
    }
  }
  rows.Append(run, experiment.PointOf(run), experiment.RepetitionOf(run), row, status,
              CommandLine(experiment.RunArguments(run)));
  if (series != nullptr) fs::remove(SeriesPath(folder, run));
}

// The rows that the commands of --list or of a Slurm array wrote, into
// runs.csv; a row file goes once its row is there, or when its run is to
// run again.
void MergeRowFiles(const fs::path& folder, const TExperiment& experiment, const std::string& header,
                   TRunRows& rows, TSeriesRows* series) {
  const fs::path place = folder / "rows";
  if (!fs::is_directory(place)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
    const std::int64_t run = RowFileRun(entry.path().filename().string());
    if (run < 0 || run >= experiment.RunCount()) continue;
    const std::string row = ReadFile(entry.path());
    const int status = SummaryStatus(header, row);
    if (!rows.Has(run) && Finished(status, row)) Keep(folder, experiment, rows, series, run, row, status);
    fs::remove(entry.path());
  }
}

// stats.csv afresh from the rows there are; returns the points whose
// repetitions are identical.
std::int64_t WriteStats(const fs::path& folder, const TExperiment& experiment) {
  const TStats stats = StatsCsv(ReadFile(folder / "runs.csv"), experiment);
  Publish(folder / "stats.csv", stats.Csv);
  return stats.IdenticalPoints;
}

// The runs without a row, with their outputs: the picture of a repetition
// the sheet shows, and the row on standard output, or in a file of its own
// for another engine.
std::vector<TRunJob> MissingRuns(const fs::path& folder, const TExperiment& experiment, const TRunRows& rows,
                                 bool rowFiles, std::int32_t sheetRepetition) {
  const fs::path place = fs::absolute(folder);
  const std::int32_t every = experiment.Current().MeasuresEvery;
  fs::create_directories(place / "pictures");
  if (rowFiles) fs::create_directories(place / "rows");
  if (every > 0) fs::create_directories(place / "series");
  std::vector<TRunJob> jobs;
  for (std::int64_t run = 0; run < experiment.RunCount(); ++run) {
    if (rows.Has(run)) continue;
    TRunJob job{run, experiment.RunArguments(run)};
    if (ShowsRepetition(sheetRepetition, experiment.RepetitionOf(run))) {
      job.Arguments.push_back("--png");
      job.Arguments.push_back(PicturePath(place, run).string());
    }
    if (every > 0) {
      for (std::string argument : {std::string("--measures"), SeriesPath(folder, run).string(), std::string("--every"),
                                   std::to_string(every)}) {
        job.Arguments.push_back(std::move(argument));
      }
    }
    const std::string rowFile = rowFiles ? (place / "rows" / (std::to_string(run) + ".csv")).string() : "-";
    for (const std::string& argument : {std::string("--summary"), rowFile, std::string("--no-header")}) {
      job.Arguments.push_back(argument);
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// The pictures the sheets show of runs that ran before their repetition
// was shown: those runs again, for their picture alone, which is the same
// every time. Returns the signal that stopped them, or 0.
int RunForPictures(const std::string& batch, const fs::path& folder, const TExperiment& experiment,
                   std::int32_t shown, int parallel) {
  std::vector<TRunJob> jobs;
  for (const std::int64_t run : RunsWithoutTheirPicture(folder, experiment, shown)) {
    TRunJob& job = jobs.emplace_back(TRunJob{run, experiment.RunArguments(run)});
    job.Arguments.push_back("--png");
    job.Arguments.push_back(PicturePath(fs::absolute(folder), run).string());
  }
  if (jobs.empty()) return 0;
  std::cerr << "quarnel-sweep: " << jobs.size() << " run(s) run again for the pictures the sheets show\n";
  return RunProcesses(batch, jobs, parallel, [](const TRunEnd&) { return true; });
}

// The runs here, parallel at a time. Returns the signal that stopped them,
// or 0; throws EOutputError when runs.csv or series.csv cannot be written.
int RunHere(const fs::path& folder, const std::string& batch, const std::vector<TRunJob>& jobs, int parallel,
            const TExperiment& experiment, TRunRows& rows, TSeriesRows* series) {
  // The rows of the experiment, on a terminal, the time left at the pace
  // of this invocation's runs.
  const auto first = static_cast<std::int64_t>(rows.Count());
  batch::TProgressBar progress(std::cerr, experiment.RunCount(), ::isatty(STDERR_FILENO) == 1, "row", first);
  std::optional<EOutputError> writeFailure;
  const int signal = RunProcesses(batch, jobs, parallel, [&](const TRunEnd& end) {
    if (!Finished(end.Status, end.Output)) {
      const bool stopped = end.Status == ExitSignalled + SIGINT || end.Status == ExitSignalled + SIGTERM ||
                           end.Status == ExitSignalled + SIGHUP;
      if (!stopped) std::cerr << "quarnel-sweep: run " << end.Run << " ended with status " << end.Status << ": " << end.Errors;
      return true;
    }
    try {
      Keep(folder, experiment, rows, series, end.Run, end.Output, end.Status);
    } catch (const EOutputError& error) {
      // A full disk: the runs under way end, and none starts.
      writeFailure = error;
      return false;
    }
    progress.Update(static_cast<std::int64_t>(rows.Count()));
    return true;
  });
  progress.Finish(static_cast<std::int64_t>(rows.Count()));
  if (writeFailure) throw *writeFailure;
  return signal;
}

// The command as given, to go on with.
std::string GivenCommand(const std::vector<std::string_view>& words) {
  std::string line;
  for (const std::string_view word : words) line += (line.empty() ? "" : " ") + ShellQuoted(std::string(word));
  return line;
}

int Sweep(const TSweepCommand& command, const std::vector<std::string_view>& given) {
  const fs::path folder(command.Folder);
  // Held to the end: --list and --slurm too, while their rows are taken in.
  const TFolderLock lock(folder, command.Wait);
  const TExperiment experiment = KeepExperiment(folder, command.Definition);
  const std::string batch = (ProgramFolder() / "quarnel-batch").string();
  const std::string header = OutputHeader(batch, "--summary");
  TRunRows rows((folder / "runs.csv").string(), header, experiment);
  if (!rows.Repair().empty()) std::cerr << "quarnel-sweep: " << rows.Repair() << '\n';
  std::optional<TSeriesRows> series;
  if (experiment.Current().MeasuresEvery > 0) {
    series.emplace((folder / "series.csv").string(), OutputHeader(batch, "--measures"), experiment, rows);
    if (series->Missing() > 0) {
      std::cerr << "quarnel-sweep: " << series->Missing() << " run(s) that ended well have no rows in "
                << (folder / "series.csv").string() << "; move runs.csv away too to run every run again\n";
    }
  }
  TSeriesRows* seriesRows = series ? &*series : nullptr;
  MergeRowFiles(folder, experiment, header, rows, seriesRows);
  // A measure's name misspelt is said before anything runs.
  const TRecord columns = ReadCsvRecords(header + "\n").at(0);
  for (const std::string& measure : command.Plot) {
    if (std::ranges::find(columns, measure) == columns.end()) {
      throw EUsageError("--plot " + measure + ": a run's summary has no such column");
    }
  }
  const std::vector<TRunJob> jobs =
      MissingRuns(folder, experiment, rows, command.List || command.Slurm, command.SheetRepetition);
  if (command.List) {
    TOutputFile out("-", StandardOutputStream());
    for (const TRunJob& job : jobs) out.Stream() << CommandLine(job.Arguments, batch) << '\n';
    out.Finish();
    return ExitDone;
  }
  int signal = 0;
  const auto rowsBefore = static_cast<std::int64_t>(rows.Count());
  const auto failedBefore = static_cast<std::int64_t>(rows.FailedCount());
  if (command.Slurm) {
    signal = RunOnSlurm(folder, batch, jobs, command, rowsBefore, experiment.RunCount());
    MergeRowFiles(folder, experiment, header, rows, seriesRows);
  } else {
    const int parallel = command.Jobs > 0 ? command.Jobs : DefaultThreadCount(UsableCores());
    signal = RunHere(folder, batch, jobs, parallel, experiment, rows, seriesRows);
    if (signal == 0) signal = RunForPictures(batch, folder, experiment, command.SheetRepetition, parallel);
  }
  const TInvocationRuns now{static_cast<std::int64_t>(rows.Count()) - rowsBefore,
                            static_cast<std::int64_t>(rows.FailedCount()) - failedBefore};
  // Each output on its own: one that cannot be written is left as it was,
  // and the others are written all the same.
  std::vector<EOutputError> failures;
  std::int64_t identical = 0;
  try {
    identical = WriteStats(folder, experiment);
  } catch (const EOutputError& error) {
    failures.push_back(error);
  }
  for (const EOutputError& failure : WritePlots(folder, experiment.Current(), command.Plot, UsableCores())) failures.push_back(failure);
  for (const EOutputError& failure : WriteSheets(folder, experiment, command, ProgramFolder())) failures.push_back(failure);
  for (const EOutputError& failure : failures) std::cerr << "quarnel-sweep: " << failure.what() << '\n';
  const std::string runsCsv = ReadFile(folder / "runs.csv");
  std::cerr << EndingLines(runsCsv, experiment, now, identical);
  const auto missing = experiment.RunCount() - static_cast<std::int64_t>(rows.Count());
  if (signal != 0 || missing > 0) {
    std::cerr << "quarnel-sweep: " << (signal != 0 ? std::string("stopped by SIG") + ::sigabbrev_np(signal) + "; " : "")
              << missing << " run(s) without a row; the same command " << (command.Slurm ? "submits" : "runs")
              << " them:\n  " << GivenCommand(given) << '\n';
  }
  if (!failures.empty()) return ExitWriteFailed;
  if (signal != 0) return ExitSignalled + signal;
  return missing > 0 || rows.FailedCount() > 0 ? ExitWriteFailed : ExitDone;
}

}  // namespace
}  // namespace quarnel::sweep

int main(int argc, char** argv) {
  using namespace quarnel::sweep;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    const TSweepCommand command = ParseSweepCommand(args);
    if (command.Help || command.Version) {
      quarnel::TOutputFile out("-", quarnel::StandardOutputStream());
      out.Stream() << (command.Help ? SweepUsage() : quarnel::VersionLine("quarnel-sweep") + '\n');
      out.Finish();
      return quarnel::batch::ExitDone;
    }
    // The sheets' and plots' texts.
    const auto gui = quarnel::StartTextDrawing(argv[0]);
    std::vector<std::string_view> given(argv, argv + argc);
    return Sweep(command, given);
  } catch (const EUsageError& error) {
    std::cerr << "quarnel-sweep: " << error.what() << "\n(quarnel-sweep --help shows the usage)\n";
    return quarnel::batch::ExitBadInput;
  } catch (const EFolderRefused& error) {
    std::cerr << "quarnel-sweep: " << error.what() << '\n';
    return quarnel::batch::ExitBadInput;
  } catch (const ESlurmMissing& error) {
    std::cerr << "quarnel-sweep: " << error.what() << '\n';
    return quarnel::batch::ExitBadInput;
  } catch (const std::filesystem::filesystem_error& error) {
    // Said as the other failures of the folder's files are.
    std::cerr << "quarnel-sweep: " << error.path1().string() << ": " << error.code().message() << '\n';
    return quarnel::batch::ExitWriteFailed;
  } catch (const std::exception& error) {
    std::cerr << "quarnel-sweep: " << error.what() << '\n';
    return quarnel::batch::ExitWriteFailed;
  }
}
