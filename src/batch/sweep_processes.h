#pragma once
// The runs of an experiment on this machine: each a quarnel-batch process
// of its own, so many at once, their outputs caught whole. SIGINT, SIGTERM
// and SIGHUP stop it: no run starts after one, the running ones are handed
// the signal, and it waits for them all. A terminal's Ctrl+C reaches them
// by itself first (Linux signals a process group's newest processes
// first), and quarnel-batch takes the one handed on after it for the
// same, not for a second that ends it at once.
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quarnel::sweep {

struct TRunJob {
  std::int64_t Run;
  std::vector<std::string> Arguments;  // after the program's name
};

struct TRunEnd {
  std::int64_t Run;
  // The exit status, or 128 + the signal that ended the process.
  int Status;
  std::string Output;  // standard output
  std::string Errors;  // standard error
};

// Runs program with each job's arguments, at most parallel at a time, and
// hands each end to ended as it comes; once ended returns false, no run
// starts any more and the running ones are waited for. Returns the signal
// that stopped the runs, or 0. Throws std::system_error where a process
// cannot be started.
int RunProcesses(const std::string& program, const std::vector<TRunJob>& jobs, int parallel,
                 const std::function<bool(const TRunEnd&)>& ended);

}  // namespace quarnel::sweep
