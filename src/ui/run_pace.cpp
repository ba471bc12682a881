#include "ui/run_pace.h"

#include <QTimer>

#include <cmath>

namespace quarnel {

namespace {
constexpr int FullSpeedInterval = 1;  // milliseconds
}

void ApplyPace(QTimer& timer, std::size_t pace) {
  const int rate = Paces[pace].StepsPerSecond;
  timer.setTimerType(rate == 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
  timer.setInterval(rate == 0 ? FullSpeedInterval : static_cast<int>(std::lround(1000.0 / rate)));
}

}  // namespace quarnel
