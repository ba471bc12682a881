#include "front/form_run.h"

#include "model/errors.h"
#include "model/rounding.h"

namespace quarnel {

TFormRun::TFormRun(TSession& session, TErrorReporter::TShowBox showBox, bool modalBoxes,
                   TFieldMarks::TShowMark showMark)
    : FSession(session), FErrors(std::move(showBox), modalBoxes), FMarks(session.Texts(), std::move(showMark)) {}

TFormRun::TTickResult TFormRun::TimerStep(const std::function<bool()>& step) {
  const bool held = FMarks.StepMustWait();
  bool statusChanged = false;
  if (held != FStatus.HeldBy.has_value()) {
    FStatus.HeldBy = held ? FMarks.Holding() : std::nullopt;
    statusChanged = true;
  }
  if (held) return {TTick::Held, statusChanged};
  bool kept = true;
  const TErrorReporter::TStepOutcome outcome = FErrors.RunStep([&] { kept = step(); });
  if (outcome == TErrorReporter::TStepOutcome::NotRun) return {TTick::NotRun, statusChanged};
  if (!kept) return {TTick::TakenBack, statusChanged};
  const bool failed = outcome == TErrorReporter::TStepOutcome::Failed;
  FMarks.StepDone(failed, ErrorBoxText(FErrors.LastFailure()));
  if (!failed) return {TTick::Done, statusChanged};
  // An arithmetic failure comes back at every step until something
  // changes: the run stops, as the start / stop button would stop it.
  if (FErrors.LastFailureStopsTheRun()) {
    FStatus.Failure = std::pair{FErrors.LastFailure(), WrapAdd(FSession.Simulation().StepCount, 1)};
    return {TTick::Stopped, true};
  }
  return {TTick::Failed, statusChanged};
}

bool TFormRun::Edited(TField field) {
  FErrors.Forget();
  FMarks.Edited(field);
  if (!EditRecolours(field)) return false;
  FRecolourPending = !FMarks.Check(field);
  return !FRecolourPending;
}

bool TFormRun::Left(TField field) {
  FMarks.Left(field);
  if (!EditRecolours(field) || !FRecolourPending) return false;
  FRecolourPending = false;
  return true;
}

void TFormRun::ButtonClicked() {
  FErrors.Forget();
  FStatus.Failure.reset();
}

void TFormRun::TextsReplaced() {
  for (const TFieldInfo& info : Fields) {
    FMarks.Left(info.Field);
    FMarks.Check(info.Field);
  }
  FRecolourPending = false;
  FErrors.Forget();
  FStatus.Failure.reset();
}

}  // namespace quarnel
