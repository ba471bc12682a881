#include "batch/interruption.h"

#include <unistd.h>

#include <csignal>

namespace quarnel::batch {

namespace {

volatile std::sig_atomic_t GSignal = 0;
// The first one came from the parent process.
volatile std::sig_atomic_t GFromParent = 0;
// The first one has had its one copy from the other side.
volatile std::sig_atomic_t GPaired = 0;
struct sigaction GPrevious[StopSignals.size()];
// Set before any handler is installed, read by the handler.
bool GCaught[StopSignals.size()];

extern "C" void NoteSignal(int signal, siginfo_t* info, void*);

void Install(int flags) {
  struct sigaction action {};
  action.sa_sigaction = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags | SA_SIGINFO;
  for (std::size_t i = 0; i < StopSignals.size(); ++i) {
    if (GCaught[i]) sigaction(StopSignals[i], &action, nullptr);
  }
}

bool FromParent(const siginfo_t& info) { return info.si_code == SI_USER && info.si_pid == getppid(); }

// Async-signal-safe. The first signal is noted, and the handler stays, with
// calls resumed. A second one ends the process as the default does, but
// for one copy of the first from the other side: a parent that hands its
// children the signal that stops it (quarnel-sweep, GNU parallel) hands on
// one that a terminal's Ctrl+C, sent to the whole process group, brings
// here as well, before or after the parent's.
extern "C" void NoteSignal(int signal, siginfo_t* info, void*) {
  if (GSignal == 0) {
    GSignal = signal;
    GFromParent = FromParent(*info);
    Install(SA_RESTART);
    return;
  }
  if (signal == GSignal && GPaired == 0 && (GFromParent != 0) != FromParent(*info)) {
    GPaired = 1;
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (std::size_t i = 0; i < StopSignals.size(); ++i) {
    if (GCaught[i]) sigaction(StopSignals[i], &fallback, nullptr);
  }
  // Held back while its handler runs, it comes once the handler returns.
  raise(signal);
}

bool Ignored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Our handler on every signal caught, with flags; not once a signal has
// come, after which calls are always resumed. The signals wait meanwhile,
// so that none comes between the look and the change.
void Catch(int flags) {
  sigset_t stops;
  sigset_t before;
  sigemptyset(&stops);
  for (const int signal : StopSignals) sigaddset(&stops, signal);
  sigprocmask(SIG_BLOCK, &stops, &before);
  if (GSignal == 0) Install(flags);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

TInterruption::TInterruption() {
  GSignal = 0;
  GFromParent = 0;
  GPaired = 0;
  for (std::size_t i = 0; i < StopSignals.size(); ++i) {
    sigaction(StopSignals[i], nullptr, &GPrevious[i]);
    GCaught[i] = !Ignored(GPrevious[i]);
  }
  Catch(SA_RESTART);
}

TInterruption::TCutShort::TCutShort() { Catch(0); }

TInterruption::TCutShort::~TCutShort() { Catch(SA_RESTART); }

TInterruption::~TInterruption() {
  for (std::size_t i = 0; i < StopSignals.size(); ++i) {
    if (GCaught[i]) sigaction(StopSignals[i], &GPrevious[i], nullptr);
  }
}

int TInterruption::Signal() const { return GSignal; }

bool IgnoredNow(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return Ignored(now);
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace quarnel::batch
