#include "batch/sweep_slurm.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "batch/sweep_rows.h"
#include "files/output_file.h"

namespace quarnel::sweep {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

int RunOnSlurm(const fs::path& folder, const std::string& batch, const std::vector<TRunJob>& jobs,
               const TSweepCommand& command) {
  if (jobs.empty()) return 0;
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
  // A name of this submission alone, to cancel it by.
  const std::string name = "quarnel-sweep-" + std::to_string(::getpid()) + "-" +
                           std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  std::vector<std::string> arguments{
      "--wait", "--parsable", "--job-name=" + name, "--cpus-per-task=1",
      "--array=0-" + std::to_string(tasks - 1) +
          (command.SlurmThrottle > 0 ? "%" + std::to_string(command.SlurmThrottle) : std::string()),
      "--output=" + (place / "task-%A_%a.out").string()};
  arguments.insert(arguments.end(), command.SlurmArguments.begin(), command.SlurmArguments.end());
  arguments.push_back((place / "task.sh").string());
  std::string refusal;
  const int signal = RunProcesses("/usr/bin/sbatch", {{0, arguments}}, 1, [&](const TRunEnd& end) {
    // Waiting, sbatch ends with the highest status of the array's tasks: a
    // cancelled task, or a run that failed. The rows tell what came of the
    // runs; only a submission that gave no job is a failure.
    if (end.Output.empty() && end.Status != 0 && end.Status < 128) {
      refusal = "sbatch failed (status " + std::to_string(end.Status) + "): " + end.Errors;
    }
    return true;
  });
  if (signal != 0) {
    RunProcesses("/usr/bin/scancel", {{0, {"--name=" + name}}}, 1, [](const TRunEnd&) { return true; });
    return signal;
  }
  if (!refusal.empty()) throw std::runtime_error(refusal);
  return 0;
}

}  // namespace quarnel::sweep
