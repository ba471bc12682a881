#include "batch/sweep_slurm.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>

#include "batch/progress_bar.h"
#include "batch/sweep_rows.h"
#include "files/output_file.h"

namespace quarnel::sweep {

namespace fs = std::filesystem;

namespace {

// Slurm's state of its tasks asked for this often: the sweep returns about
// as soon after the array's end.
constexpr auto PollInterval = std::chrono::milliseconds(1000);

void Publish(const fs::path& path, const std::string& text) {
  TOutputFile out(path.string(), StandardOutputStream());
  out.Stream() << text;
  out.Finish();
  out.Publish();
}

// One task: its chunk of the commands' lines, one after the other.
std::string TaskScript(const fs::path& commands, int chunk) {
  return "#!/bin/bash\n"
         "# A task of a quarnel-sweep job array: its chunk of the runs' commands.\n"
         "first=$(( SLURM_ARRAY_TASK_ID * " + std::to_string(chunk) + " + 1 ))\n"
         "sed -n \"${first},$(( first + " + std::to_string(chunk - 1) + " ))p\" " + ShellQuoted(commands.string()) +
         " | while IFS= read -r command; do eval \"$command\"; done\n";
}

// Slurm's programs, from PATH, as a site puts them (/opt, a module).
struct TSlurm {
  std::string Sbatch = Find("sbatch");
  std::string Squeue = Find("squeue");
  std::string Scancel = Find("scancel");

  static std::string Find(const std::string& program) {
    std::string path = OnPath(program);
    if (path.empty()) {
      throw ESlurmMissing("--slurm needs Slurm's " + program +
                          ", which is not on PATH: load Slurm (module load slurm, or the site's own way) or add the "
                          "folder that holds Slurm's programs to PATH, or run the sweep here without --slurm");
    }
    return path;
  }
};

// A Slurm command to its end; a signal meanwhile does not stop it, since
// what it does the sweep is to know.
TRunEnd Ask(const std::string& program, const std::vector<std::string>& arguments) {
  TRunEnd got{};
  RunProcesses(program, {{0, arguments}}, 1, [&](const TRunEnd& end) {
    got = end;
    return true;
  }, TOnStop::Finish);
  return got;
}

std::string Failure(const std::string& program, const TRunEnd& end) {
  std::string errors = end.Errors;
  while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' ')) errors.pop_back();
  const std::string status = end.Status > 128 ? std::string("ended by SIG") + ::sigabbrev_np(end.Status - 128)
                                              : "failed (status " + std::to_string(end.Status) + ")";
  return fs::path(program).filename().string() + " " + status + (errors.empty() ? ", and said nothing" : ": " + errors);
}

// The array's tasks that Slurm still holds, by their state: PD pending,
// R running, CG completing, ...; none once the array is over. nullopt where
// squeue fails.
std::optional<std::map<std::string, std::int64_t>> TaskStates(const TSlurm& slurm, const std::string& job,
                                                             std::string& failure) {
  const TRunEnd end = Ask(slurm.Squeue, {"--noheader", "--array", "--jobs=" + job, "--format=%t"});
  std::map<std::string, std::int64_t> states;
  if (end.Status != 0) {
    // Gone from the controller's memory: over long since.
    if (end.Errors.find("Invalid job id") != std::string::npos) return states;
    failure = Failure(slurm.Squeue, end);
    return std::nullopt;
  }
  std::size_t from = 0;
  while (from < end.Output.size()) {
    const std::size_t to = std::min(end.Output.find('\n', from), end.Output.size());
    if (to > from) ++states[end.Output.substr(from, to - from)];
    from = to + 1;
  }
  return states;
}

// The row files the runs have written so far.
std::int64_t RowFiles(const fs::path& place) {
  std::int64_t count = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(place, error)) {
    if (RowFileRun(entry.path().filename().string()) >= 0) ++count;
  }
  return count;
}

// Waits for the array to be over, saying how it goes where progress is
// given, and then until a signal comes too. A failure of squeue is said
// once and asked again: the array goes on meanwhile.
void WaitFor(const TSlurm& slurm, const std::string& job, std::int64_t tasks, const fs::path& rowsPlace,
             batch::TProgressBar* progress, std::int64_t rowsBefore) {
  std::string said;
  while (true) {
    std::string failure;
    const auto states = TaskStates(slurm, job, failure);
    if (states && states->empty()) return;
    // Cancelled, the wait is for the rows that came, which the next
    // invocation takes in all the same.
    if (!states && progress == nullptr) return;
    if (!states && failure != said) {
      std::cerr << "quarnel-sweep: " << failure << "; asking again\n";
      said = failure;
    }
    if (states && progress != nullptr) {
      std::int64_t pending = 0;
      std::int64_t running = 0;
      for (const auto& [state, count] : *states) (state == "PD" ? pending : running) += count;
      progress->Update(rowsBefore + RowFiles(rowsPlace),
                       "tasks " + std::to_string(pending) + " pending, " + std::to_string(running) + " running, " +
                           std::to_string(std::max<std::int64_t>(0, tasks - pending - running)) + " done");
    }
    if (progress != nullptr && TStopSignals::Signal() != 0) return;
    TStopSignals::Sleep(PollInterval);
  }
}

}  // namespace

int RunOnSlurm(const fs::path& folder, const std::string& batch, const std::vector<TRunJob>& jobs,
               const TSweepCommand& command, std::int64_t rowsBefore, std::int64_t runCount) {
  if (jobs.empty()) return 0;
  const TSlurm slurm;
  // Caught from here on: a signal before the job's id is known cancels it
  // once it is.
  const TStopSignals signals;
  const fs::path place = fs::absolute(folder) / "slurm";
  fs::create_directories(place);
  std::string lines;
  for (const TRunJob& job : jobs) {
    lines += ShellQuoted(batch);
    for (const std::string& argument : job.Arguments) lines += " " + ShellQuoted(argument);
    lines += "\n";
  }
  Publish(place / "commands", lines);
  Publish(place / "task.sh", TaskScript(place / "commands", command.SlurmChunk));
  const auto tasks = (static_cast<std::int64_t>(jobs.size()) + command.SlurmChunk - 1) / command.SlurmChunk;
  // Named after the experiment's folder, for squeue; --slurm-arg=--job-name
  // names it otherwise.
  std::vector<std::string> arguments{
      "--parsable", "--job-name=quarnel-sweep-" + fs::canonical(folder).filename().string(), "--cpus-per-task=1",
      "--array=0-" + std::to_string(tasks - 1) +
          (command.SlurmThrottle > 0 ? "%" + std::to_string(command.SlurmThrottle) : std::string()),
      "--output=" + (place / "task-%A_%a.out").string()};
  arguments.insert(arguments.end(), command.SlurmArguments.begin(), command.SlurmArguments.end());
  arguments.push_back((place / "task.sh").string());
  const TRunEnd submitted = Ask(slurm.Sbatch, arguments);
  // "ID" or "ID;CLUSTER".
  const std::string job = submitted.Output.substr(0, submitted.Output.find_first_of(";\n"));
  if (submitted.Status != 0 || job.empty() || job.find_first_not_of("0123456789") != std::string::npos) {
    throw std::runtime_error(submitted.Status != 0 ? Failure(slurm.Sbatch, submitted)
                                                   : "sbatch gave no job id, but \"" + submitted.Output + "\"");
  }
  std::cerr << "quarnel-sweep: " << jobs.size() << " run(s) submitted as Slurm job " << job << " (" << tasks
            << " task(s)); Ctrl+C cancels it\n";
  {
    batch::TProgressBar progress(std::cerr, runCount, ::isatty(STDERR_FILENO) == 1, "row", rowsBefore);
    WaitFor(slurm, job, tasks, fs::absolute(folder) / "rows", &progress, rowsBefore);
    progress.Finish(rowsBefore + RowFiles(fs::absolute(folder) / "rows"),
                    TStopSignals::Signal() != 0 ? "cancelling" : "");
  }
  const int signal = TStopSignals::Signal();
  if (signal == 0) return 0;
  const TRunEnd cancelled = Ask(slurm.Scancel, {job});
  if (cancelled.Status != 0) {
    std::cerr << "quarnel-sweep: " << Failure(slurm.Scancel, cancelled) << "; cancel job " << job << " yourself\n";
    return signal;
  }
  // The tasks' ends, so that what their runs wrote is taken in now.
  WaitFor(slurm, job, tasks, fs::absolute(folder) / "rows", nullptr, rowsBefore);
  return signal;
}

}  // namespace quarnel::sweep
