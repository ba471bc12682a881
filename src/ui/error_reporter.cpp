/*
 * Runs handlers and timer steps behind a catch of standard exceptions and turns what they throw
 * into message boxes. Run and RunStep both end in Show, which keeps FBoxOpen set while the box is
 * up and records the message that RunStep compares with the next failure.
 */
#include "ui/error_reporter.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <new>

#include "model/errors.h"

namespace quarnel {

TErrorReporter::TErrorReporter(TShowError show) : FShow(show ? std::move(show) : ShowErrorBox) {}

void TErrorReporter::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    Show(OutOfMemoryText);
  } catch (const std::exception& error) {
    Show(error.what());
  }
}

TErrorReporter::TStepOutcome TErrorReporter::RunStep(const std::function<void()>& step) {
  // A modal box runs its own event loop, so the timer can fire and arrive here while the box is
  // still open.
  if (FBoxOpen) return TStepOutcome::NotRun;
  // Assumed for every failure; the catch for conversion errors alone takes it back.
  FLastFailureStops = true;
  try {
    step();
    FLastMessage.clear();
    return TStepOutcome::Done;
  } catch (const std::bad_alloc&) {
    FLastFailure = OutOfMemoryText;
  } catch (const EConvertError& error) {
    FLastFailure = error.what();
    FLastFailureStops = false;
  } catch (const std::exception& error) {
    FLastFailure = error.what();
  }
  if (FLastFailure != FLastMessage) Show(FLastFailure);
  return TStepOutcome::Failed;
}

void TErrorReporter::Show(const std::string& message) {
  // An error that arrives while a box is open is dropped and does not replace FLastMessage.
  if (FBoxOpen) return;
  FLastMessage = message;
  FBoxOpen = true;
  FShow(BoxText(message));
  FBoxOpen = false;
}

QString TErrorReporter::BoxText(const std::string& message) {
  return QString::fromStdString(ErrorBoxText(message));
}

void ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

}  // namespace quarnel
