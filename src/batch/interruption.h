#pragma once
// SIGINT, SIGTERM, SIGHUP and SIGQUIT while a run is going: the first one
// stops the run, within the step in progress if that is a long one (the
// step is then taken back); a second one ends the process at once, as the
// default would, but for one copy of the first from the other side, the
// parent or elsewhere, in either order (a sweep hands its runs the Ctrl+C
// that reaches them from the terminal as well). A signal that was ignored when the program started
// (nohup, a shell's trap '') stays ignored, as in any well-behaved tool.
#include <signal.h>

#include <array>
#include <string>

#include "model/stop_request.h"

namespace quarnel::batch {

// The signals that stop a run.
inline constexpr std::array<int, 4> StopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class TInterruption : public TStopRequest {
 public:
  // Catches the signals until destroyed, then restores what was there.
  TInterruption();
  ~TInterruption();
  TInterruption(const TInterruption&) = delete;
  TInterruption& operator=(const TInterruption&) = delete;

  // The signal that came, 0 while none has.
  int Signal() const;

  // While one lives, the first signal also cuts short the system call in
  // progress, which fails with EINTR: for opening a FIFO, which waits for
  // its other end. Elsewhere calls are resumed, so that a write or a
  // message is never cut in two.
  class TCutShort {
   public:
    TCutShort();
    ~TCutShort();
    TCutShort(const TCutShort&) = delete;
    TCutShort& operator=(const TCutShort&) = delete;
  };
  bool StopWanted(std::int32_t, std::int32_t) override { return Signal() != 0; }
};

// Whether signal is ignored as things stand: before a program catches it,
// whoever started the program ignored it (nohup, a shell's trap ''), and
// it is to stay ignored.
bool IgnoredNow(int signal);

// "SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT".
std::string SignalName(int signal);

}  // namespace quarnel::batch
