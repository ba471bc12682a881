#pragma once
// A step that takes long (many iteration steps) keeps the window alive:
// while it runs, it lets the window's events through from within, the
// status line tells how far it has come, and start / stop, F5 or closing
// the window take it back. Other input waits until the step is over, so
// nothing else reaches the run half-way through a step.
#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "model/stop_request.h"

class QAbstractButton;
class QWidget;

namespace quarnel {

class TLongStep : public QObject, public TStopRequest {
 public:
  // The sub-steps done of all, or nothing once the step is over.
  using TProgress = std::function<void(std::optional<std::pair<std::int32_t, std::int32_t>>)>;

  TLongStep(QWidget& window, QAbstractButton& stopButton, TProgress progress);

  // Runs a step; false when it was taken back. Other errors pass.
  bool Run(const std::function<void()>& step);
  bool Running() const { return FRunning; }
  // Takes the running step back at its next question.
  void Cancel() { FCancelled = true; }

  bool StopWanted(std::int32_t done, std::int32_t total) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish();

  QWidget& FWindow;
  QAbstractButton& FStopButton;
  TProgress FProgress;
  QElapsedTimer FClock;
  qint64 FLastEvents = 0;
  bool FRunning = false;
  bool FCancelled = false;
  bool FFiltering = false;
  bool FShown = false;
  bool FCloseAfter = false;
};

}  // namespace quarnel
