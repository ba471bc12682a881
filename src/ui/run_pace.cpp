/*
 * Sets the timer's interval from the pace's clock: Set chooses it when the pace changes, and Rearm
 * corrects it at each paced timeout.
 */
#include "ui/run_pace.h"

#include <QTimer>

namespace quarnel {

namespace {
constexpr int FullSpeedInterval = 1;  // milliseconds
constexpr qint64 Million = 1000000;
}  // namespace

TRunPace::TRunPace(QTimer& timer) : FTimer(timer) {
  FElapsed.start();
  connect(&FTimer, &QTimer::timeout, this, &TRunPace::Rearm);
  Set(StartPace);
}

void TRunPace::Set(std::size_t pace) {
  FClock.Set(pace, FElapsed.nsecsElapsed());
  const bool fullSpeed = FClock.StepsPerSecond() == 0;
  FTimer.setTimerType(fullSpeed ? Qt::CoarseTimer : Qt::PreciseTimer);
  FTimer.setInterval(fullSpeed ? FullSpeedInterval : static_cast<int>(FClock.Period() / Million));
}

void TRunPace::Rearm() {
  if (FClock.StepsPerSecond() == 0) return;
  const qint64 wait = FClock.Wait(FElapsed.nsecsElapsed());
  // Rounds to the nearest millisecond: a wait of 16,600,000 ns gives 17, where plain division
  // would give 16.
  FTimer.setInterval(static_cast<int>((wait + Million / 2) / Million));
}

}  // namespace quarnel
