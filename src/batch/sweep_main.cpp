// quarnel-sweep: quarnel-batch over a grid of parameters, in a folder that
// keeps every finished run's row, so that an interrupted experiment goes
// on where it stopped.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/exit_codes.h"
#include "batch/progress_bar.h"
#include "batch/sweep_definition.h"
#include "batch/sweep_lock.h"
#include "batch/sweep_plots.h"
#include "batch/sweep_processes.h"
#include "batch/sweep_rows.h"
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

// The experiment's definition in its folder: written the first time; the
// same one goes on, another is refused.
void KeepDefinition(const fs::path& folder, const TSweepDefinition& definition) {
  const fs::path file = folder / "experiment";
  const std::string text = definition.Text();
  if (fs::exists(file)) {
    const std::string difference = Difference(ReadFile(file), text);
    if (!difference.empty()) {
      throw EUsageError(folder.string() + " holds another experiment; the first difference: " + difference);
    }
    return;
  }
  TOutputFile out(file.string(), StandardOutputStream());
  out.Stream() << text;
  out.Finish();
  out.Publish();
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

// The summary's column names, from the quarnel-batch that runs the runs.
std::string SummaryHeader(const std::string& batch) {
  std::string header;
  RunProcesses(batch, {{0, {"--steps", "0", "--lattice", "1x1", "--summary", "-"}}}, 1, [&](const TRunEnd& end) {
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

// The rows that the commands of --list or of a Slurm array wrote, into
// runs.csv; a row file goes once its row is there, or when its run is to
// run again.
void MergeRowFiles(const fs::path& folder, const TSweepDefinition& definition, const std::string& header,
                   TRunRows& rows) {
  const fs::path place = folder / "rows";
  if (!fs::is_directory(place)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".csv") || name.size() == 4 || name.find_first_not_of("0123456789") != name.size() - 4) {
      continue;
    }
    const std::int64_t run = RunNumber(name.substr(0, name.size() - 4));
    if (run < 0 || run >= definition.RunCount()) continue;
    const std::string row = ReadFile(entry.path());
    if (!rows.Has(run) && Finished(SummaryStatus(header, row), row)) {
      rows.Append(run, definition.PointOf(run), definition.RepetitionOf(run), row,
                  CommandLine(definition.RunArguments(run)));
    }
    fs::remove(entry.path());
  }
}

// stats.csv afresh from the rows there are.
void WriteStats(const fs::path& folder, const TSweepDefinition& definition) {
  TOutputFile out((folder / "stats.csv").string(), StandardOutputStream());
  out.Stream() << StatsCsv(ReadFile(folder / "runs.csv"), definition);
  out.Finish();
  out.Publish();
}

// The runs without a row, with their outputs: the picture of a repetition
// the sheet shows, and the row on standard output, or in a file of its own
// for another engine.
std::vector<TRunJob> MissingRuns(const fs::path& folder, const TSweepDefinition& definition, const TRunRows& rows,
                                 bool rowFiles, std::int32_t sheetRepetition) {
  const fs::path place = fs::absolute(folder);
  fs::create_directories(place / "pictures");
  if (rowFiles) fs::create_directories(place / "rows");
  std::vector<TRunJob> jobs;
  for (std::int64_t run = 0; run < definition.RunCount(); ++run) {
    if (rows.Has(run)) continue;
    TRunJob job{run, definition.RunArguments(run)};
    if (ShowsRepetition(sheetRepetition, definition.RepetitionOf(run))) {
      job.Arguments.push_back("--png");
      job.Arguments.push_back(PicturePath(place, run).string());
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
int RunForPictures(const std::string& batch, const fs::path& folder, const TSweepDefinition& definition,
                   std::int32_t shown, int parallel) {
  std::vector<TRunJob> jobs;
  for (const std::int64_t run : RunsWithoutTheirPicture(folder, definition, shown)) {
    TRunJob& job = jobs.emplace_back(TRunJob{run, definition.RunArguments(run)});
    job.Arguments.push_back("--png");
    job.Arguments.push_back(PicturePath(fs::absolute(folder), run).string());
  }
  if (jobs.empty()) return 0;
  std::cerr << "quarnel-sweep: " << jobs.size() << " run(s) run again for the pictures the sheets show\n";
  return RunProcesses(batch, jobs, parallel, [](const TRunEnd&) { return true; });
}

// The runs here, parallel at a time. Returns the signal that stopped them,
// or 0; throws EOutputError when runs.csv cannot be written.
int RunHere(const std::string& batch, const std::vector<TRunJob>& jobs, int parallel,
            const TSweepDefinition& definition, TRunRows& rows) {
  // The runs of this invocation, on a terminal.
  batch::TProgressBar progress(std::cerr, static_cast<std::int64_t>(jobs.size()), ::isatty(STDERR_FILENO) == 1, "run");
  std::int64_t ended = 0;
  std::optional<EOutputError> writeFailure;
  const int signal = RunProcesses(batch, jobs, parallel, [&](const TRunEnd& end) {
    progress.Update(++ended);
    if (!Finished(end.Status, end.Output)) {
      const bool stopped = end.Status == ExitSignalled + SIGINT || end.Status == ExitSignalled + SIGTERM ||
                           end.Status == ExitSignalled + SIGHUP;
      if (!stopped) std::cerr << "quarnel-sweep: run " << end.Run << " ended with status " << end.Status << ": " << end.Errors;
      return true;
    }
    try {
      rows.Append(end.Run, definition.PointOf(end.Run), definition.RepetitionOf(end.Run), end.Output,
                  CommandLine(definition.RunArguments(end.Run)));
    } catch (const EOutputError& error) {
      // A full disk: the runs under way end, and none starts.
      writeFailure = error;
      return false;
    }
    return true;
  });
  progress.Finish(ended);
  if (writeFailure) throw *writeFailure;
  return signal;
}

int Sweep(const TSweepCommand& command) {
  const TSweepDefinition& definition = command.Definition;
  const fs::path folder(command.Folder);
  // Held to the end: --list and --slurm too, while their rows are taken in.
  const TFolderLock lock(folder, command.Wait);
  KeepDefinition(folder, definition);
  const std::string batch = (ProgramFolder() / "quarnel-batch").string();
  const std::string header = SummaryHeader(batch);
  TRunRows rows((folder / "runs.csv").string(), header, definition);
  if (!rows.Repair().empty()) std::cerr << "quarnel-sweep: " << rows.Repair() << '\n';
  MergeRowFiles(folder, definition, header, rows);
  // A measure's name misspelt is said before anything runs.
  const TRecord columns = ReadCsvRecords(header + "\n").at(0);
  for (const std::string& measure : command.Plot) {
    if (std::ranges::find(columns, measure) == columns.end()) {
      throw EUsageError("--plot " + measure + ": a run's summary has no such column");
    }
  }
  const std::vector<TRunJob> jobs =
      MissingRuns(folder, definition, rows, command.List || command.Slurm, command.SheetRepetition);
  if (command.List) {
    TOutputFile out("-", StandardOutputStream());
    for (const TRunJob& job : jobs) out.Stream() << CommandLine(job.Arguments, batch) << '\n';
    out.Finish();
    return ExitDone;
  }
  int signal = 0;
  if (command.Slurm) {
    signal = RunOnSlurm(folder, batch, jobs, command);
    MergeRowFiles(folder, definition, header, rows);
  } else {
    const int parallel = command.Jobs > 0 ? command.Jobs : DefaultThreadCount(UsableCores());
    signal = RunHere(batch, jobs, parallel, definition, rows);
    if (signal == 0) signal = RunForPictures(batch, folder, definition, command.SheetRepetition, parallel);
  }
  // Each output on its own: one that cannot be written is left as it was,
  // and the others are written all the same.
  std::vector<EOutputError> failures;
  try {
    WriteStats(folder, definition);
  } catch (const EOutputError& error) {
    failures.push_back(error);
  }
  for (const EOutputError& failure : WritePlots(folder, definition, command.Plot)) failures.push_back(failure);
  for (const EOutputError& failure : WriteSheets(folder, definition, command, ProgramFolder())) failures.push_back(failure);
  for (const EOutputError& failure : failures) std::cerr << "quarnel-sweep: " << failure.what() << '\n';
  if (!failures.empty()) return ExitWriteFailed;
  if (signal != 0) return ExitSignalled + signal;
  if (const auto missing = definition.RunCount() - static_cast<std::int64_t>(rows.Count()); missing > 0) {
    std::cerr << "quarnel-sweep: " << missing << " run(s) did not finish; the next invocation "
              << (command.Slurm ? "submits" : "runs") << " them again\n";
    return ExitWriteFailed;
  }
  return ExitDone;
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
    return Sweep(command);
  } catch (const EUsageError& error) {
    std::cerr << "quarnel-sweep: " << error.what() << "\n(quarnel-sweep --help shows the usage)\n";
    return quarnel::batch::ExitBadInput;
  } catch (const EFolderRefused& error) {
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
