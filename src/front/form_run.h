#pragma once
// The run as a form drives it: what the window and the page do with the
// user's edits and clicks and with each event of their timer, apart from
// the painting. The front end hands its events here, runs its own handlers
// where this says so, and paints; boxes and marks come back through the
// two callbacks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "front/error_reporter.h"
#include "front/field_marks.h"
#include "front/status_text.h"
#include "front/stop_rules.h"
#include "front/way_to_step.h"
#include "model/session.h"

namespace quarnel {

class TFormRun {
 public:
  TFormRun(TSession& session, TErrorReporter::TShowBox showBox, bool modalBoxes, TFieldMarks::TShowMark showMark);

  TErrorReporter& Errors() { return FErrors; }
  TFieldMarks& Marks() { return FMarks; }
  // The status line's parts that the rules keep (held back, failure); the
  // front end sets the rest before it asks for the text.
  TStatus& Status() { return FStatus; }
  std::string StatusText() const { return quarnel::StatusText(FStatus, FSession); }

  enum class TTick {
    Held,       // a text being typed holds the step back
    NotRun,     // a box is open
    TakenBack,  // the step was stopped and taken back
    Done,       // a step completed
    Stopped,    // the step failed, and the run stopped
  };
  struct TTickResult {
    TTick Tick;
    bool StatusChanged;  // the status text needs showing again
    // The step done is the one a run to a step was going to: the front end
    // stops its timer, sets Pace and shows the status.
    bool Reached;
    // The pace to set now: a run to a step ended, at its step or by a
    // failure.
    std::optional<std::size_t> Pace;
  };
  // Rules that stop the run (a link's until=, the window's "stop when it
  // touches the edge"): after a step at which one of them comes to hold,
  // as its Reached says, and the status says why. One that held before the
  // step stops nothing, so start / stop goes on from where a rule stopped.
  void SetStopRules(std::vector<TStopRule> rules) { FStopRules = std::move(rules); }
  const std::vector<TStopRule>& StopRules() const { return FStopRules; }

  // One event of the timer: runs step (which returns false when it was
  // taken back) unless a text being typed holds it back, under the error
  // reporter's rules. A step that fails stops the run: stop is called
  // (the front end stops its timer and shows the status) before the box
  // opens. A text that does not convert would fail every step after it
  // too, spreading the heat without a step to count.
  TTickResult TimerStep(const std::function<bool()>& step, const std::function<void()>& stop);

  // The front end's first set-up of its run (the page's, from its link):
  // setUp, the front end's handler, under the error reporter's rules. One
  // that fails leaves no lattice and nothing to run: false, and the status
  // says why; the front end does not start its timer. So too where a stop
  // rule holds at the set-up already, as quarnel-batch then runs no step.
  bool SetUp(const std::function<void()>& setUp);

  // A run to a step (a link's steps=N, a picture opened), from the
  // session's step, the run going at pace: the pace the front end sets,
  // full speed, before it starts its timer (not with a click of start /
  // stop, which ends the way). None where the run is at the step already,
  // or where there is no run to go (its set-up failed); the front end then
  // leaves the run as it is. A stop rule that holds already keeps the run
  // where it is, and the status says why.
  std::optional<std::size_t> RunToStep(std::int32_t target, std::size_t pace);

  // The user edited a field's text (the session holds it already). True
  // when the front end recolours now: a multiplier that converts is used at
  // once; one on its way to a number ("-" of "-1") waits until the user
  // leaves the field.
  bool Edited(TField field);
  // The user left a field, or confirmed it with Return. True when the
  // front end recolours now (an edit that waited).
  bool Left(TField field);
  // A click on start / stop: the failure that stopped the run is over, and
  // the next one is shown again; a run to a step ends. The pace to set,
  // where that one ended.
  std::optional<std::size_t> ButtonClicked();

  // What a front end shows of a new set-up, called in this order.
  struct TNewSetupView {
    std::function<void(std::size_t)> SetPace;  // a run to a step ended
    // The new lattice's step, even while the run is stopped: the lattice
    // and its count belong together. Not called without a lattice.
    std::function<void(std::int32_t)> ShowStepCount;
    std::function<void()> RecordFrame;  // a movie being recorded takes it
    std::function<void()> Draw;
    std::function<void()> ShowStatus;
  };
  // "new Setup", alike in every front end: a run to a step ends, the
  // failure that stopped the run is over (no earlier failure marks the new
  // lattice), setUp (the front end's handler, which sets the session up
  // anew) runs under the error reporter's rules, and the view shows it.
  void NewSetup(const std::function<void()>& setUp, const TNewSetupView& view);

  // The front end put a state file's run in place: marks afresh, and a
  // run to a step (of the run replaced) ends. The pace to set, where one
  // ended.
  std::optional<std::size_t> TextsReplaced();

 private:
  // Whether a stop rule holds before the run sets out, which the status
  // then says.
  bool HeldAtStart();

  TSession& FSession;
  TErrorReporter FErrors;
  TFieldMarks FMarks;
  TStatus FStatus;
  TStepRate FRate;
  TWayToStep FWay;
  std::vector<TStopRule> FStopRules;
  // An edit of the multiplier that did not convert waits to recolour until
  // the user leaves the field.
  bool FRecolourPending = false;
};

}  // namespace quarnel
