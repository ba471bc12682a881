#pragma once
// SIGINT and SIGTERM while a run is going: the first one asks the run to
// stop after the step in progress; the handler then gives way to the
// default, so a second one ends the process at once.
#include <signal.h>

#include <array>
#include <string>

namespace quarnel::batch {

// The signals that stop a run.
inline constexpr std::array<int, 2> StopSignals{SIGINT, SIGTERM};

class TInterruption {
 public:
  // Catches the two signals until destroyed, then restores what was there.
  TInterruption();
  ~TInterruption();
  TInterruption(const TInterruption&) = delete;
  TInterruption& operator=(const TInterruption&) = delete;

  // The signal that came, 0 while none has.
  int Signal() const;
};

// "SIGINT", "SIGTERM".
std::string SignalName(int signal);

}  // namespace quarnel::batch
