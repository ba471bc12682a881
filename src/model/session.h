#pragma once
// One run as a front end drives it: the parameter set with its texts, check
// boxes and decimal symbol, the seeds, the thread count, the simulation, the
// chart's record and the totals of the steps. The window, quarnel-batch and
// the Python module are thin adapters over it: they hand it what the user
// did and show what it holds.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/chart_record.h"
#include "model/limits.h"
#include "model/parameters.h"
#include "model/random_source.h"
#include "model/run_history.h"
#include "model/simulation.h"
#include "model/state_file.h"

namespace quarnel {

struct TSessionOptions {
  std::int32_t Columns = DefaultLatticeSide;
  std::int32_t Rows = DefaultLatticeSide;
  // The seed of the set-up; unset: one from the clock.
  std::optional<std::uint64_t> Seed;
  // The decimal symbol of the regional settings, one character.
  std::string DecimalSymbol = ".";
  // Unset texts keep the window's default text.
  std::array<std::optional<std::string>, Fields.size()> Texts;
  // The check boxes in the order of their table; all start unchecked.
  std::array<bool, CheckBoxes.size()> Checked{};
  // Unset: DefaultThreadCount(Cores).
  std::optional<int> Threads;
  // The cores the process may use, as the front end asked the system
  // (system/cores.h); a pass gets no more parts than these.
  int Cores = 1;
  // Without the lattice picture the cells draw nowhere; every number stays
  // the same.
  bool WithPicture = true;
  // Keep the totals of every step since the last reset (History).
  bool KeepHistory = false;

  std::optional<std::string>& Text(TField field) { return Texts[static_cast<std::size_t>(field)]; }
  const std::optional<std::string>& Text(TField field) const { return Texts[static_cast<std::size_t>(field)]; }
  bool& IsChecked(TCheckBox box) { return Checked[static_cast<std::size_t>(box)]; }
  bool IsChecked(TCheckBox box) const { return Checked[static_cast<std::size_t>(box)]; }
};

// The handlers that recolour the lattice at once: an edit of the
// multiplier, a click on "just the field".
constexpr bool EditRecolours(TField field) { return field == TField::Multiplier; }
constexpr bool ClickRecolours(TCheckBox box) { return box == TCheckBox::JustTheField; }

// The parameter set a session starts from: the options' texts, the default
// ones where they give none, and their check boxes.
TFieldTexts SessionTexts(const TSessionOptions& options);

class TSession {
 public:
  // chartView: the chart on a screen, drawn as the run asks; may be null.
  explicit TSession(const TSessionOptions& options, TChartRequests* chartView = nullptr);
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Window creation on the options' lattice, or on the lattice that fits a
  // drawing panel of that size. Throws what the model throws; a set-up cut
  // short leaves no lattice, and the commands below then do nothing.
  void SetUp() { SetUpPanel(FOptions.Columns * CellPitch, FOptions.Rows * CellPitch); }
  void SetUpPanel(std::int32_t width, std::int32_t height);

  // One timer event. A long step asks `stop` (SetStopRequest) as it goes;
  // stopped, it throws EStepStopped and leaves the session as the step
  // before left it.
  void Step();
  void SetStopRequest(TStopRequest* stop) { FSimulation.SetStopRequest(stop); }
  // The "new Setup" button. The new set-up starts from the given seed, as a
  // session started from it would. Without one, a session of given seeds
  // draws the next seed from its sequence (so the whole run repeats), one
  // from the clock takes a new seed from the clock; either way the set-up is
  // that of a session started from SetupSeed(), which a front end can show
  // and link.
  void NewSetup(std::optional<std::uint64_t> seed = std::nullopt);
  // Gray levels, picture and chart point again, as a change of the
  // multiplier or of "just the field" asks.
  void Recolour();

  // The user's edits, kept for the next read. They change nothing else.
  void SetText(TField field, std::string text);
  void SetChecked(TCheckBox box, bool checked);
  // A text or a check box changed since the set-up: the seed and today's
  // texts no longer repeat the run (a link cannot).
  bool EditedSinceSetUp() const { return FEditedSinceSetUp; }
  // Whether a step failed part-way since the set-up. Last: the failed step
  // is the last thing the run did, and running to that step again fails
  // alike and leaves the same state. Earlier: the run went on from what a
  // failed step left, which no run from the set-up repeats.
  enum class TFailedStep { None, Last, Earlier };
  TFailedStep FailedStep() const { return FFailedStep; }
  // The same with the window's handlers: the multiplier's text recolours
  // at once, and so does a change of "just the field" (either may throw;
  // the edit stays).
  void EditText(TField field, std::string text);
  void ClickCheckBox(TCheckBox box, bool checked);

  bool LatticeExists() const { return FSimulation.LatticeExists(); }
  const TFieldTexts& Texts() const { return FTexts; }
  const TSessionOptions& Options() const { return FOptions; }
  const TSimulation& Simulation() const { return FSimulation; }
  TSimulation& Simulation() { return FSimulation; }
  const TChartRecord& Chart() const { return FChart; }
  // Empty unless the options keep it.
  const TRunHistory& History() const { return FHistory; }
  // The seed the current set-up started from: a run of a new session with
  // it and the same texts repeats this one.
  std::uint64_t SetupSeed() const { return FSeeds.Base(); }
  // The seeds the run has drawn from it so far.
  std::uint64_t SeedsDrawn() const { return FSeeds.Count(); }

  // The run as a state file (state_file.h).
  void Save(std::ostream& out) const { WriteState(out, *this); }
  // The run a state file holds, in place of this one: its lattice, texts,
  // check boxes, decimal symbol, seeds and chart; the totals kept start
  // afresh. A file that is refused (EStateFileError, or whatever
  // checkLattice throws) changes nothing.
  void Load(std::istream& in, const TLatticeCheck& checkLattice = {}) { Restore(ReadState(in, checkLattice)); }
  void Restore(TSavedState state);
  // A step that a copy of this session took from its state (the page steps
  // on a thread of its own): the copy's state after the step in place of
  // this one's, as Step would have left it. completed: the step did not
  // fail part-way (the totals are kept then).
  void TakeStep(TSavedState state, bool completed);

 private:
  // Keeps FailedStep up to date after a step (or its copy's) ended.
  void NoteStep(bool completed);

  TSessionOptions FOptions;
  TFieldTexts FTexts;
  TChartRecord FChart;
  TSequenceSeedSource FSeeds;
  TSimulation FSimulation;
  TRunHistory FHistory;
  bool FEditedSinceSetUp = false;
  TFailedStep FFailedStep = TFailedStep::None;
};

}  // namespace quarnel
