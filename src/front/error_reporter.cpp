/*
 * Catches the standard exceptions that handlers and timer steps throw, turns them into a message
 * with its field or cause, and decides whether a box is shown. Run passes each failure on to
 * Report, while RunStep holds back a message equal to the last one reported. Both use Keep to sort
 * the error first.
 */
#include "front/error_reporter.h"

#include <exception>
#include <new>

#include "model/errors.h"

namespace quarnel {

TErrorReporter::TErrorReporter(TShowBox show, bool modal) : FShow(std::move(show)), FModal(modal) {}

bool TErrorReporter::Run(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception&) {
    Keep(std::current_exception());
  }
  Report(FLastFailure);
  return false;
}

TErrorReporter::TStepOutcome TErrorReporter::RunStep(const std::function<void()>& step,
                                                     const std::function<void()>& failed) {
  if (FBoxOpen) return TStepOutcome::NotRun;
  FLastFailureStops = true;
  FLastFailureField.reset();
  FLastFailureCause.reset();
  try {
    step();
    FLastMessage.clear();
    return TStepOutcome::Done;
  } catch (const std::exception&) {
    Keep(std::current_exception());
  }
  if (failed) failed();
  if (FLastFailure != FLastMessage) Report(FLastFailure);
  return TStepOutcome::Failed;
}

void TErrorReporter::Keep(const std::exception_ptr& error) {
  FLastFailureStops = true;
  FLastFailureField.reset();
  FLastFailureCause.reset();
  // Rethrowing lets the catch clauses sort the error by type. The general clause must stay last,
  // since the first one that matches is taken.
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    FLastFailure = OutOfMemoryText;
  } catch (const EConvertError& caught) {
    FLastFailure = caught.what();
    FLastFailureField = caught.Field;
    FLastFailureStops = false;
  } catch (const EFloatingPointError& caught) {
    FLastFailure = caught.what();
    FLastFailureCause = caught.Cause;
  } catch (const std::exception& caught) {
    FLastFailure = caught.what();
  }
}

void TErrorReporter::Report(const std::string& message) {
  if (FBoxOpen) return;
  FLastMessage = message;
  // Set before the box is shown, because a step asked for while FShow is still running must be
  // turned away.
  FBoxOpen = true;
  FShow(ErrorBoxText(message));
  if (FModal) FBoxOpen = false;
}

}  // namespace quarnel
