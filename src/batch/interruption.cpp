#include "batch/interruption.h"

#include <csignal>

namespace quarnel::batch {

namespace {

volatile std::sig_atomic_t GSignal = 0;
struct sigaction GPrevious[StopSignals.size()];
// Set before any handler is installed, read by the handler.
bool GCaught[StopSignals.size()];

// Async-signal-safe: a flag, and the default back for every one caught.
extern "C" void NoteSignal(int signal) {
  GSignal = signal;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (std::size_t i = 0; i < StopSignals.size(); ++i) {
    if (GCaught[i]) sigaction(StopSignals[i], &fallback, nullptr);
  }
}

bool Ignored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Our handler on every signal caught, with flags; not once a signal has
// come, whose handler has given way to the default. The signals wait
// meanwhile, so that none comes between the look and the change.
void Catch(int flags) {
  sigset_t stops;
  sigset_t before;
  sigemptyset(&stops);
  for (const int signal : StopSignals) sigaddset(&stops, signal);
  sigprocmask(SIG_BLOCK, &stops, &before);
  if (GSignal == 0) {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (std::size_t i = 0; i < StopSignals.size(); ++i) {
      if (GCaught[i]) sigaction(StopSignals[i], &action, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

TInterruption::TInterruption() {
  GSignal = 0;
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
