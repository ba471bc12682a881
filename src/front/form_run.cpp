/*
 * Turns timer events, edits and clicks into changes of one shared status, and tells the front end
 * through return values what to redraw or which pace to set. A timer step passes the field marks
 * first, then the error reporter, and only a completed one reaches the rate, the stop rules and
 * the way to a step. Clicks, new set-ups and replaced texts clear the failure and rule stop that
 * earlier steps left behind.
 */
#include "front/form_run.h"

#include <chrono>
#include <utility>

#include "model/errors.h"
#include "model/rounding.h"

namespace quarnel {

TFormRun::TFormRun(TSession& session, TErrorReporter::TShowBox showBox, bool modalBoxes,
                   TFieldMarks::TShowMark showMark)
    : FSession(session), FErrors(std::move(showBox), modalBoxes), FMarks(session.Texts(), std::move(showMark)) {}

TFormRun::TTickResult TFormRun::TimerStep(const std::function<bool()>& step, const std::function<void()>& stop) {
  const bool held = FMarks.StepMustWait();
  bool statusChanged = false;
  if (held != FStatus.HeldBy.has_value()) {
    FStatus.HeldBy = held ? FMarks.Holding() : std::nullopt;
    statusChanged = true;
  }
  if (held) return {TTick::Held, statusChanged, false, std::nullopt};
  bool kept = true;
  // Has to be read before the step changes the simulation: a rule stops the run only where it goes
  // from not holding to holding.
  const bool ruleHeld = HoldingRule(FStopRules, FSession.Simulation()) != nullptr;
  const TErrorReporter::TStepOutcome outcome = FErrors.RunStep([&] { kept = step(); }, [&] {
    // A failure comes back at every step until something changes: the run
    // stops, as the start / stop button would stop it, before the box says
    // why.
    FStatus.Failure = TFailure{FErrors.LastFailure(), WrapAdd(FSession.Simulation().StepCount, 1),
                               FErrors.LastFailureField(), FErrors.LastFailureCause()};
    FMarks.StepDone(true, ErrorBoxText(FErrors.LastFailure()));
    // Comes last, so that a status shown while stopping already holds the failure.
    stop();
  });
  if (outcome == TErrorReporter::TStepOutcome::NotRun) return {TTick::NotRun, statusChanged, false, std::nullopt};
  // A step that fails never assigns kept, so it passes this test and ends at Stopped below. One
  // taken back leaves here, before the rate or the way counts it.
  if (!kept) return {TTick::TakenBack, statusChanged, false, std::nullopt};
  if (outcome == TErrorReporter::TStepOutcome::Done) {
    FMarks.StepDone(false, {});
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    FRate.StepDone(now);
    FStatus.Reached = FRate.LastSecond(now);
    // Any completed step outdates the last rule stop; hadRuleStop makes the status redraw although
    // nothing else may have changed.
    const bool hadRuleStop = std::exchange(FStatus.RuleStop, std::nullopt).has_value();
    const TStopRule* rule = ruleHeld ? nullptr : HoldingRule(FStopRules, FSession.Simulation());
    if (rule != nullptr) {
      FStatus.RuleStop = TRuleStop{StopReason(*rule), FSession.Simulation().StepCount};
      // Reached is true even where no run to a step was under way; Pace is then empty.
      return {TTick::Done, true, true, FWay.End()};
    }
    const std::optional<std::size_t> pace = FWay.StepDone(FSession.Simulation().StepCount);
    return {TTick::Done, statusChanged || hadRuleStop || pace.has_value(), pace.has_value(), pace};
  }
  // A stopped run is on its way no more.
  return {TTick::Stopped, true, false, FWay.End()};
}

bool TFormRun::SetUp(const std::function<void()>& setUp) {
  if (FErrors.Run(setUp)) return !HeldAtStart();
  FStatus.Failure = TFailure{FErrors.LastFailure(), 0, FErrors.LastFailureField(), FErrors.LastFailureCause(), true};
  return false;
}

std::optional<std::size_t> TFormRun::RunToStep(std::int32_t target, std::size_t pace) {
  // The lattice is tested first, so the rules are not asked about a simulation without one.
  if (!FSession.LatticeExists() || HeldAtStart()) return std::nullopt;
  return FWay.Begin(target, FSession.Simulation().StepCount, pace);
}

bool TFormRun::HeldAtStart() {
  const TStopRule* rule = HoldingRule(FStopRules, FSession.Simulation());
  if (rule != nullptr) FStatus.RuleStop = TRuleStop{StopReason(*rule), FSession.Simulation().StepCount};
  return rule != nullptr;
}

bool TFormRun::Edited(TField field) {
  FErrors.Forget();
  FMarks.Edited(field);
  if (!EditRecolours(field)) return false;
  // Typing "-" sets the flag and returns false; going on to "-1" clears it and returns true.
  // Leaving the field at "-" instead makes Left return true, once.
  FRecolourPending = !FMarks.Check(field);
  return !FRecolourPending;
}

bool TFormRun::Left(TField field) {
  FMarks.Left(field);
  if (!EditRecolours(field) || !FRecolourPending) return false;
  FRecolourPending = false;
  return true;
}

std::optional<std::size_t> TFormRun::ButtonClicked() {
  FErrors.Forget();
  FStatus.Failure.reset();
  FStatus.RuleStop.reset();
  return FWay.End();
}

void TFormRun::NewSetup(const std::function<void()>& setUp, const TNewSetupView& view) {
  if (const std::optional<std::size_t> pace = ButtonClicked()) view.SetPace(*pace);
  FMarks.StepDone(false, {});
  // The result is not used: after a failure the frame, drawing and status are still brought up to
  // date, and only the step count needs a lattice.
  FErrors.Run(setUp);
  if (FSession.LatticeExists()) view.ShowStepCount(FSession.Simulation().StepCount);
  view.RecordFrame();
  view.Draw();
  view.ShowStatus();
}

std::optional<std::size_t> TFormRun::TextsReplaced() {
  for (const TFieldInfo& info : Fields) {
    // Ends typing before the check, since a flag left from the replaced texts could hold back the
    // new run's steps.
    FMarks.Left(info.Field);
    FMarks.Check(info.Field);
  }
  FRecolourPending = false;
  FErrors.Forget();
  FStatus.Failure.reset();
  FStatus.RuleStop.reset();
  return FWay.End();
}

}  // namespace quarnel
