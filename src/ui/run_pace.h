#pragma once
// How often the timer asks for a step. The pace changes nothing but when
// the timer fires: the same steps run in the same order at any pace.
#include <QElapsedTimer>
#include <QObject>

#include "front/run_pace.h"

class QTimer;

namespace quarnel {

// Full speed is the window's own 1 ms timer. A paced timer is re-armed at
// every event for the time the pace's clock says is left to the next step.
class TRunPace : public QObject {
 public:
  // Watches the timer's events and sets it to the start pace; construct
  // before anything else connects to them.
  explicit TRunPace(QTimer& timer);

  std::size_t Pace() const { return FClock.Pace(); }
  // An index into Paces.
  void Set(std::size_t pace);

 private:
  void Rearm();

  QTimer& FTimer;
  QElapsedTimer FElapsed;
  TPaceClock FClock;
};

}  // namespace quarnel
