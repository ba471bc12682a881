#include "ui/long_step.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>

namespace quarnel {

namespace {

// The window answers within this; a question comes about every millisecond.
constexpr qint64 EventsEveryMs = 30;
// A step shorter than this goes unremarked.
constexpr qint64 ShowProgressAfterMs = 500;

bool IsStopKey(int key) { return key == Qt::Key_F5 || key == Qt::Key_Escape; }

}  // namespace

TLongStep::TLongStep(QWidget& window, QAbstractButton& stopButton, TProgress progress)
    : QObject(&window), FWindow(window), FStopButton(stopButton), FProgress(std::move(progress)) {}

bool TLongStep::Run(const std::function<void()>& step) {
  FRunning = true;
  FCancelled = false;
  FLastEvents = 0;
  FClock.start();
  try {
    step();
  } catch (const EStepStopped&) {
    Finish();
    return false;
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
  return true;
}

void TLongStep::Finish() {
  FRunning = false;
  if (FFiltering) QCoreApplication::instance()->removeEventFilter(this);
  FFiltering = false;
  if (FShown) FProgress(std::nullopt);
  FShown = false;
  if (std::exchange(FCloseAfter, false)) QTimer::singleShot(0, &FWindow, &QWidget::close);
}

bool TLongStep::StopWanted(std::int32_t done, std::int32_t total) {
  const qint64 now = FClock.elapsed();
  if (now - FLastEvents < EventsEveryMs) return FCancelled;
  FLastEvents = now;
  if (!FFiltering) {
    QCoreApplication::instance()->installEventFilter(this);
    FFiltering = true;
  }
  if (now >= ShowProgressAfterMs) {
    FShown = true;
    FProgress(std::pair{done, total});
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, EventsEveryMs);
  return FCancelled;
}

bool TLongStep::eventFilter(QObject* watched, QEvent* event) {
  // Input reaches a window first and its widget after: the widget decides.
  const bool toWidget = watched->isWidgetType();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // The button's own click stops the run, and with it the step.
      return toWidget && watched != &FStopButton;
    case QEvent::KeyPress:
      if (!toWidget) return false;
      if (IsStopKey(static_cast<QKeyEvent*>(event)->key())) FStopButton.click();
      return true;
    case QEvent::Shortcut:
      if (static_cast<QShortcutEvent*>(event)->key() == QKeySequence(Qt::Key_F5)) FStopButton.click();
      return true;
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return toWidget;
    case QEvent::Close:
      if (watched != &FWindow) return false;
      // The window goes once the step is taken back.
      Cancel();
      FCloseAfter = true;
      event->ignore();
      return true;
    default:
      return false;
  }
}

}  // namespace quarnel
