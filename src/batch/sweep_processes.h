#pragma once
// The runs of an experiment on this machine: each a quarnel-batch process
// of its own, so many at once, their outputs caught whole. SIGINT, SIGTERM
// and SIGHUP stop it (but those its caller ignored, which stay ignored, as
// quarnel-batch keeps them): no run starts after one, the running ones are
// handed the signal, and it waits for them all. A terminal's Ctrl+C reaches them
// by itself first (Linux signals a process group's newest processes
// first), and quarnel-batch takes the one handed on after it for the
// same, not for a second that ends it at once.
#include <chrono>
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

// The signals that stop the runs caught, for as long as one lives, and
// held back but while it waits. Within another, the outer one's signal
// counts.
class TStopSignals {
 public:
  TStopSignals();
  ~TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  // The signal that came, 0 while none has.
  static int Signal();
  // Waits for as long, or until a signal comes (one that came before
  // does not cut it short).
  static void Sleep(std::chrono::milliseconds time);
  // The mask before the outermost: while waiting, and in the processes.
  static const sigset_t& Mask();

 private:
  struct sigaction FOld[3];
  sigset_t FBefore;
};

// What a process is to do when a signal stops the runs.
enum class TOnStop {
  // Take the signal too: the runs.
  HandOn,
  // Finish, in a process group of its own, so that a terminal's Ctrl+C
  // does not reach it either: a Slurm command, which submits or cancels
  // what the sweep is to know of.
  Finish,
};

// Runs program with each job's arguments, at most parallel at a time, and
// hands each end to ended as it comes; once ended returns false, no run
// starts any more and the running ones are waited for. Returns the signal
// that stopped the runs, or 0. Throws std::system_error where a process
// cannot be started; one whose program cannot be run ends with status 127
// and says why on its standard error.
int RunProcesses(const std::string& program, const std::vector<TRunJob>& jobs, int parallel,
                 const std::function<bool(const TRunEnd&)>& ended, TOnStop onStop = TOnStop::HandOn);

// The path of program in the first folder of PATH that holds it as an
// executable file; empty where none does.
std::string OnPath(const std::string& program);

}  // namespace quarnel::sweep
