/*
 * Runs many child processes at once from a single poll loop, collecting their standard output and
 * error through pipes. RunProcesses holds a TStopSignals throughout: the signals it catches stay
 * blocked except inside ppoll, where the handler records one in StopSignal for the loop to see at
 * the top of its next round. Each round hands on a new signal, starts runs, reports earlier ends,
 * waits, reads the pipes and reaps the processes whose pipes have both ended.
 */
#include "batch/sweep_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <system_error>

#include "batch/interruption.h"

namespace quarnel::sweep {

namespace {

volatile std::sig_atomic_t StopSignal = 0;
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
// How many stop signals' holders live, and the mask before the first.
int Depth = 0;
sigset_t MaskBefore;

void Stop(int signal) { StopSignal = signal; }

[[noreturn]] void Fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// A descriptor of -1 is closed; once both are, the process can be reaped.
struct TChild {
  std::int64_t Run;
  int Out = -1;
  int Err = -1;
  std::string Output;
  std::string Errors;
};

pid_t Start(const std::string& program, const TRunJob& job, TChild& child, TOnStop onStop) {
  // Composed before the fork: the child only writes it.
  const std::string cannot = "cannot run " + program + ": ";
  int out[2], err[2];
  // O_CLOEXEC keeps other runs from inheriting a write end, which would delay the end of this
  // pipe. The copies dup2 makes lack the flag and survive execv.
  if (::pipe2(out, O_CLOEXEC) != 0) Fail("pipe");
  if (::pipe2(err, O_CLOEXEC) != 0) Fail("pipe");
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : job.Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    if (onStop == TOnStop::Finish) ::setpgid(0, 0);
    // execv keeps the mask, so without this the program would start with the stop signals blocked.
    sigprocmask(SIG_SETMASK, &TStopSignals::Mask(), nullptr);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    // Taken before the writes, which may change errno.
    const char* why = std::strerror(errno);
    (void)!::write(STDERR_FILENO, cannot.data(), cannot.size());
    (void)!::write(STDERR_FILENO, why, std::strlen(why));
    (void)!::write(STDERR_FILENO, "\n", 1);
    ::_exit(127);
  }
  // Here as well, so that no signal comes before the child has done it.
  if (onStop == TOnStop::Finish) ::setpgid(pid, pid);
  ::close(out[1]);
  ::close(err[1]);
  child.Out = out[0];
  child.Err = err[0];
  return pid;
}

// Reads what is there; false at the end of the pipe.
bool Drain(int& descriptor, std::string& into) {
  char buffer[4096];
  const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
  if (got > 0) {
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  // An interrupted read leaves the pipe open for the next round; other errors count as its end.
  if (got < 0 && errno == EINTR) return true;
  ::close(descriptor);
  descriptor = -1;
  return false;
}

// An exit with 3 gives 3; a process ended by SIGTERM (15) gives 143.
int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

TStopSignals::TStopSignals() {
  // Only the outermost clears it, so a nested holder keeps a signal already recorded.
  if (Depth++ == 0) StopSignal = 0;
  struct sigaction action {};
  action.sa_handler = Stop;
  sigemptyset(&action.sa_mask);
  sigset_t held;
  sigemptyset(&held);
  for (std::size_t k = 0; k < std::size(Signals); ++k) {
    // Saved even for an ignored signal, as the destructor restores all three.
    sigaction(Signals[k], nullptr, &FOld[k]);
    if (batch::IgnoredNow(Signals[k])) continue;
    sigaction(Signals[k], &action, nullptr);
    sigaddset(&held, Signals[k]);
  }
  sigprocmask(SIG_BLOCK, &held, &FBefore);
  if (Depth == 1) MaskBefore = FBefore;
}

TStopSignals::~TStopSignals() {
  // The mask goes first: a pending signal it lets through then reaches Stop, not the old action,
  // which might end this process.
  sigprocmask(SIG_SETMASK, &FBefore, nullptr);
  for (std::size_t k = 0; k < std::size(Signals); ++k) sigaction(Signals[k], &FOld[k], nullptr);
  --Depth;
}

int TStopSignals::Signal() { return StopSignal; }

const sigset_t& TStopSignals::Mask() { return MaskBefore; }

void TStopSignals::Sleep(std::chrono::milliseconds time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
  // 1500 ms becomes 1 s and 500000000 ns, as the nanoseconds must stay below a whole second.
  const timespec span{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::nanoseconds(time - seconds).count())};
  ::ppoll(nullptr, 0, &span, &MaskBefore);
}

std::string OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH counts as one empty folder, so the current folder is still tried.
  std::string_view folders = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = folders.find(':');
    // An empty folder is the current one, as for the shell.
    const std::string folder(folders.substr(0, colon));
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    struct stat file {};
    if (::stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

int RunProcesses(const std::string& program, const std::vector<TRunJob>& jobs, int parallel,
                 const std::function<bool(const TRunEnd&)>& ended, TOnStop onStop) {
  TStopSignals signals;
  std::map<pid_t, TChild> running;
  std::size_t next = 0;
  int handed = 0;
  bool goOn = true;
  // Runs that ended, handed on once their places are taken by the next
  // runs, so that what ended does (a row written and synced) holds no run
  // back.
  std::vector<TRunEnd> ends;
  while (true) {
    // A repeat of the same signal is not handed on again, a different one is. A process that ended
    // but is not yet reaped keeps its pid, so kill reaches no stranger.
    if (StopSignal != 0 && handed != StopSignal && onStop == TOnStop::HandOn) {
      handed = StopSignal;
      for (const auto& [pid, child] : running) ::kill(pid, handed);
    }
    while (goOn && (StopSignal == 0 || onStop == TOnStop::Finish) && next < jobs.size() &&
           static_cast<int>(running.size()) < parallel) {
      TChild child;
      child.Run = jobs[next].Run;
      const pid_t pid = Start(program, jobs[next], child, onStop);
      running.emplace(pid, std::move(child));
      ++next;
    }
    // ended stands first so that it is called for every end, even after it has returned false.
    for (const TRunEnd& end : ends) goOn = ended(end) && goOn;
    ends.clear();
    if (running.empty()) return StopSignal;
    std::vector<pollfd> polled;
    for (const auto& [pid, child] : running) {
      if (child.Out >= 0) polled.push_back({child.Out, POLLIN, 0});
      if (child.Err >= 0) polled.push_back({child.Err, POLLIN, 0});
    }
    // A signal that came since the check above is still pending and interrupts this wait at once,
    // so it is not missed.
    if (::ppoll(polled.data(), polled.size(), nullptr, &TStopSignals::Mask()) < 0) {
      if (errno != EINTR) Fail("poll");
      continue;
    }
    for (auto it = running.begin(); it != running.end();) {
      TChild& child = it->second;
      for (const pollfd& entry : polled) {
        // A pipe's end may show as POLLHUP without POLLIN, so any event leads to a read.
        if (entry.revents == 0) continue;
        if (entry.fd == child.Out && child.Out >= 0) Drain(child.Out, child.Output);
        if (entry.fd == child.Err && child.Err >= 0) Drain(child.Err, child.Errors);
      }
      if (child.Out >= 0 || child.Err >= 0) {
        ++it;
        continue;
      }
      int status = 0;
      while (::waitpid(it->first, &status, 0) < 0) {
        if (errno != EINTR) Fail("waitpid");
      }
      ends.push_back({child.Run, StatusOf(status), std::move(child.Output), std::move(child.Errors)});
      it = running.erase(it);
    }
  }
}

}  // namespace quarnel::sweep
