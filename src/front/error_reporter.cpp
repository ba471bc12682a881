/*
 * Run reports whatever error its handler throws, while RunStep reports a failure only when its
 * message differs from the last one shown. Both go through Report, which drops a message while a
 * box is open.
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
  } catch (const std::bad_alloc&) {
    Report(OutOfMemoryText);
  } catch (const std::exception& error) {
    Report(error.what());
  }
  return false;
}

TErrorReporter::TStepOutcome TErrorReporter::RunStep(const std::function<void()>& step,
                                                     const std::function<void()>& failed) {
  if (FBoxOpen) return TStepOutcome::NotRun;
  // Assumed for every failure; only the handler for a text that does not convert clears it.
  FLastFailureStops = true;
  FLastFailureField.reset();
  FLastFailureCause.reset();
  try {
    step();
    FLastMessage.clear();
    return TStepOutcome::Done;
  } catch (const std::bad_alloc&) {
    FLastFailure = OutOfMemoryText;
  } catch (const EConvertError& error) {
    FLastFailure = error.what();
    FLastFailureField = error.Field;
    FLastFailureStops = false;
  } catch (const EFloatingPointError& error) {
    FLastFailure = error.what();
    FLastFailureCause = error.Cause;
  } catch (const std::exception& error) {
    FLastFailure = error.what();
  }
  // Runs once the LastFailure values are set, so the callback can read them.
  if (failed) failed();
  if (FLastFailure != FLastMessage) Report(FLastFailure);
  return TStepOutcome::Failed;
}

void TErrorReporter::Report(const std::string& message) {
  if (FBoxOpen) return;
  FLastMessage = message;
  // Set before the box shows: a timer tick arriving while a modal box is up then gets NotRun.
  FBoxOpen = true;
  FShow(ErrorBoxText(message));
  if (FModal) FBoxOpen = false;
}

}  // namespace quarnel
