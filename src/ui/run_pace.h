#pragma once
// How often the timer asks for a step. The pace changes nothing but when
// the timer fires: the same steps run in the same order at any pace.
#include <QElapsedTimer>
#include <QObject>

#include <array>
#include <string_view>

class QTimer;

namespace quarnel {

struct TPaceInfo {
  std::string_view Caption;
  int StepsPerSecond;  // 0: as fast as the 1 ms timer goes
};

// From the fastest to the slowest.
inline constexpr std::array<TPaceInfo, 5> Paces{{
    {"Full speed", 0},
    {"200 steps per second", 200},
    {"60 steps per second", 60},
    {"20 steps per second", 20},
    {"5 steps per second", 5},
}};

// The window starts at 60 steps per second, so that the crystal grows over
// a few seconds before the user's eyes; full speed is a key away.
inline constexpr std::size_t StartPace = 2;
static_assert(Paces[StartPace].StepsPerSecond == 60);

// Full speed is the window's own 1 ms timer. A paced timer is re-armed at
// every event for the time left to the next step's due time, so the time a
// step takes and the whole milliseconds of the interval do not add up to a
// slower rate.
class TRunPace : public QObject {
 public:
  // Watches the timer's events and sets it to the start pace; construct
  // before anything else connects to them.
  explicit TRunPace(QTimer& timer);

  std::size_t Pace() const { return FPace; }
  // An index into Paces.
  void Set(std::size_t pace);

 private:
  void Rearm();

  QTimer& FTimer;
  std::size_t FPace = StartPace;
  QElapsedTimer FClock;
  qint64 FNextDue = 0;  // nanoseconds on FClock
};

}  // namespace quarnel
