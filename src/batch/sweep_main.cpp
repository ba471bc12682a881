// quarnel-sweep: quarnel-batch over a grid of parameters, in a folder that
// keeps every finished run's row, so that an interrupted experiment goes
// on where it stopped.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/exit_codes.h"
#include "batch/progress_bar.h"
#include "batch/sweep_definition.h"
#include "batch/sweep_processes.h"
#include "batch/sweep_rows.h"
#include "batch/sweep_sheet.h"
#include "batch/sweep_slurm.h"
#include "batch/sweep_stats.h"
#include "files/output_file.h"
#include "model/limits.h"
#include "render/text_drawing.h"

namespace quarnel::sweep {
namespace {

namespace fs = std::filesystem;
using batch::ExitBadInput;
using batch::ExitDone;
using batch::ExitSignalled;
using batch::ExitWriteFailed;

// quarnel-batch is installed beside this program.
std::string BatchProgram() { return (fs::read_symlink("/proc/self/exe").parent_path() / "quarnel-batch").string(); }

std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line = "quarnel-batch";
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

// The rows that the commands of --list wrote, into runs.csv; a row file
// goes once its row is there.
void MergeRowFiles(const fs::path& folder, const TSweepDefinition& definition, TRunRows& rows) {
  const fs::path place = folder / "rows";
  if (!fs::is_directory(place)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(place)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".csv") || name.size() == 4 ||
        name.find_first_not_of("0123456789") != name.size() - 4) {
      continue;
    }
    const std::int64_t run = std::stoll(name.substr(0, name.size() - 4));
    if (run >= definition.RunCount()) continue;
    const std::string row = ReadFile(entry.path());
    if (!rows.Has(run) && !row.empty() && row.back() == '\n') {
      rows.Append(run, definition.PointOf(run), definition.RepetitionOf(run), row,
                  CommandLine(definition.RunArguments(run)));
    }
    if (rows.Has(run)) fs::remove(entry.path());
  }
}

// A run that ended with its row: done, failed or not, since it would fail
// the same way again; not one stopped by a signal, nor one whose outputs
// could not be written (a full disk), which are run again.
bool Finished(const TRunEnd& end) {
  return !end.Output.empty() && end.Status != batch::ExitWriteFailed && end.Status < ExitSignalled;
}

// stats.csv afresh from the rows there are.
void WriteStats(const fs::path& folder, const TSweepDefinition& definition) {
  TOutputFile out((folder / "stats.csv").string(), StandardOutputStream());
  out.Stream() << StatsCsv(ReadFile(folder / "runs.csv"), definition);
  out.Finish();
  out.Publish();
}

int Sweep(const TSweepCommand& command) {
  const TSweepDefinition& definition = command.Definition;
  const fs::path folder(command.Folder);
  fs::create_directories(folder);
  KeepDefinition(folder, definition);
  const std::string batch = BatchProgram();
  TRunRows rows((folder / "runs.csv").string(), SummaryHeader(batch));
  MergeRowFiles(folder, definition, rows);
  std::vector<TRunJob> jobs;
  fs::create_directories(folder / "pictures");
  for (std::int64_t run = 0; run < definition.RunCount(); ++run) {
    if (rows.Has(run)) continue;
    jobs.push_back({run, definition.RunArguments(run)});
    // The sheet shows each point's first repetition.
    if (definition.RepetitionOf(run) == 0) {
      jobs.back().Arguments.push_back("--png");
      jobs.back().Arguments.push_back(PicturePath(fs::absolute(folder), run).string());
    }
  }
  if (command.List || command.Slurm) {
    fs::create_directories(folder / "rows");
    for (TRunJob& job : jobs) {
      const std::string rowFile = (fs::absolute(folder) / "rows" / (std::to_string(job.Run) + ".csv")).string();
      for (const char* argument : {"--summary", rowFile.c_str(), "--no-header"}) job.Arguments.emplace_back(argument);
      if (command.List) std::cout << CommandLine(job.Arguments) << '\n';
    }
  }
  if (command.List) return ExitDone;
  if (command.Slurm) {
    const int signal = RunOnSlurm(folder, batch, jobs, command);
    MergeRowFiles(folder, definition, rows);
    WriteStats(folder, definition);
    WriteSheets(folder, definition, command.Page);
    if (signal != 0) return ExitSignalled + signal;
    const auto missing = static_cast<std::int64_t>(definition.RunCount()) - static_cast<std::int64_t>(rows.Count());
    if (missing > 0) {
      std::cerr << "quarnel-sweep: " << missing << " run(s) did not finish; the next invocation submits them again\n";
      return ExitWriteFailed;
    }
    return ExitDone;
  }
  for (TRunJob& job : jobs) {
    for (const char* argument : {"--summary", "-", "--no-header"}) job.Arguments.emplace_back(argument);
  }
  int lost = 0;
  const int parallel = command.Jobs > 0 ? command.Jobs : DefaultThreadCount();
  // The runs of this invocation, on a terminal.
  batch::TProgressBar progress(std::cerr, static_cast<std::int64_t>(jobs.size()), ::isatty(STDERR_FILENO) == 1, "run");
  std::int64_t finished = 0;
  std::optional<EOutputError> writeFailure;
  const int signal = RunProcesses(batch, jobs, parallel, [&](const TRunEnd& end) {
    progress.Update(++finished);
    if (!Finished(end)) {
      ++lost;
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
  progress.Finish(finished);
  if (writeFailure) throw *writeFailure;
  WriteStats(folder, definition);
  WriteSheets(folder, definition, command.Page);
  if (signal != 0) return ExitSignalled + signal;
  if (lost > 0) {
    std::cerr << "quarnel-sweep: " << lost << " run(s) did not finish; the next invocation runs them\n";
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
    if (command.Help) {
      std::cout << SweepUsage();
      return quarnel::batch::ExitDone;
    }
    // The sheets' labels.
    const auto gui = quarnel::StartTextDrawing(argv[0]);
    return Sweep(command);
  } catch (const EUsageError& error) {
    std::cerr << "quarnel-sweep: " << error.what() << "\n(quarnel-sweep --help shows the usage)\n";
    return quarnel::batch::ExitBadInput;
  } catch (const std::exception& error) {
    std::cerr << "quarnel-sweep: " << error.what() << '\n';
    return quarnel::batch::ExitWriteFailed;
  }
}
