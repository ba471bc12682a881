#include "ui/run_pace.h"

#include <QTimer>

#include <algorithm>

namespace quarnel {

namespace {
constexpr int FullSpeedInterval = 1;  // milliseconds
constexpr qint64 Million = 1000000;
}  // namespace

TRunPace::TRunPace(QTimer& timer) : FTimer(timer) {
  FClock.start();
  connect(&FTimer, &QTimer::timeout, this, &TRunPace::Rearm);
  Set(StartPace);
}

void TRunPace::Set(std::size_t pace) {
  FPace = pace;
  const int rate = Paces[pace].StepsPerSecond;
  FTimer.setTimerType(rate == 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
  FTimer.setInterval(rate == 0 ? FullSpeedInterval : 1000 / rate);
  FNextDue = FClock.nsecsElapsed() + (rate == 0 ? 0 : 1000 * Million / rate);
}

void TRunPace::Rearm() {
  const int rate = Paces[FPace].StepsPerSecond;
  if (rate == 0) return;
  const qint64 period = 1000 * Million / rate;
  const qint64 now = FClock.nsecsElapsed();
  FNextDue += period;
  // A step that took long is made up for by the next ones; after a stop, or
  // with steps slower than the pace, the schedule starts afresh rather than
  // make up for the lost time in a burst.
  constexpr qint64 MostBehind = 100 * Million;
  if (FNextDue < now - std::max(period, MostBehind)) FNextDue = now + period;
  FTimer.setInterval(static_cast<int>((std::max<qint64>(FNextDue - now, 0) + Million / 2) / Million));
}

}  // namespace quarnel
