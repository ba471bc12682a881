#include "batch/interruption.h"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace quarnel::batch {

namespace {

constexpr int Caught[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t GSignal = 0;
struct sigaction GPrevious[std::size(Caught)];

// Async-signal-safe: a flag, and the default back for either signal.
extern "C" void NoteSignal(int signal) {
  GSignal = signal;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (const int caught : Caught) sigaction(caught, &fallback, nullptr);
}

}  // namespace

TInterruption::TInterruption() {
  GSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(Caught); ++i) sigaction(Caught[i], &action, &GPrevious[i]);
}

TInterruption::~TInterruption() {
  for (std::size_t i = 0; i < std::size(Caught); ++i) sigaction(Caught[i], &GPrevious[i], nullptr);
}

int TInterruption::Signal() const { return GSignal; }

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace quarnel::batch
