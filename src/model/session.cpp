/*
 * Keeps the options, texts, seeds, chart, simulation and totals of one run in agreement. The
 * simulation holds references to FTexts, FChart and FSeeds, so a new set-up or a restored state
 * changes those objects in place. Stepping, recolouring and a new set-up do nothing until a
 * lattice exists. Every set-up or restore clears the edit flag and the failed-step mark; Step and
 * TakeStep then move the mark on through NoteStep.
 */
#include "model/session.h"

#include "model/errors.h"
#include "model/totals_csv.h"

namespace quarnel {

TFieldTexts SessionTexts(const TSessionOptions& options) {
  TFieldTexts texts(options.DecimalSymbol);
  for (const TFieldInfo& field : Fields) {
    if (const auto& text = options.Text(field.Field)) texts.SetText(field.Field, *text);
  }
  for (const TCheckBoxInfo& box : CheckBoxes) texts.SetChecked(box.Box, options.IsChecked(box.Box));
  return texts;
}

TSession::TSession(const TSessionOptions& options, TChartRequests* chartView)
    : FOptions(options),
      FTexts(SessionTexts(options)),
      FChart(chartView),
      FSeeds(options.Seed.value_or(ClockSeed())),
      FSimulation(FTexts, FChart, FSeeds) {
  FSimulation.SetThreads(options.Threads.value_or(DefaultThreadCount(options.Cores)), options.Cores);
}

void TSession::SetUpPanel(std::int32_t width, std::int32_t height) {
  FEditedSinceSetUp = false;
  FFailedStep = TFailedStep::None;
  FSimulation.SetUp(width, height, FOptions.WithPicture);
}

void TSession::Step() {
  if (!LatticeExists()) return;
  try {
    FSimulation.Step();
  } catch (const Exception&) {
    // Exceptions of other types pass by without touching the failed-step mark.
    NoteStep(false);
    throw;
  }
  NoteStep(true);
  if (FOptions.KeepHistory) FHistory.Add(StepTotals(FSimulation));
}

void TSession::NoteStep(bool completed) {
  // Any step after a failed one starts from what that one left.
  if (FFailedStep != TFailedStep::None) {
    // A failure after good steps gives Last; the next step, completed or not, turns it into
    // Earlier, which stays until a set-up or restore.
    FFailedStep = TFailedStep::Earlier;
  } else if (!completed) {
    FFailedStep = TFailedStep::Last;
  }
}

void TSession::NewSetup(std::optional<std::uint64_t> seed) {
  if (!LatticeExists()) return;
  // From here on the run is that of a session started from the new seed.
  if (!seed && FOptions.Seed) seed = FSeeds.NextSeed();
  if (seed) {
    FOptions.Seed = seed;
    FSeeds = TSequenceSeedSource(*seed);
  } else {
    FSeeds = TSequenceSeedSource(ClockSeed());
  }
  // FSeeds is already replaced here, because the simulation's reset below draws its first seed
  // from it.
  FEditedSinceSetUp = false;
  FFailedStep = TFailedStep::None;
  FHistory.Clear();
  FSimulation.NewSetup();
}

void TSession::Restore(TSavedState state) {
  // This comes first: it reads the state before the texts and chart are moved out, and if it
  // throws, the options, texts, seeds and chart here are still the old ones.
  FSimulation.Restore(state, FOptions.WithPicture);
  FOptions.Columns = state.Columns;
  FOptions.Rows = state.Rows;
  FOptions.Seed = state.SeedGiven ? std::optional(state.SeedBase) : std::nullopt;
  FOptions.DecimalSymbol = state.Texts.DecimalSymbol();
  for (const TFieldInfo& field : Fields) FOptions.Text(field.Field) = state.Texts.FieldText(field.Field);
  for (const TCheckBoxInfo& box : CheckBoxes) FOptions.IsChecked(box.Box) = state.Texts.IsChecked(box.Box);
  FTexts = std::move(state.Texts);
  FSeeds = TSequenceSeedSource(state.SeedBase, state.SeedsDrawn);
  FChart.Restore(std::move(state.Chart));
  FEditedSinceSetUp = false;
  FFailedStep = TFailedStep::None;
  FHistory.Clear();
}

void TSession::TakeStep(TSavedState state, bool completed) {
  // Restore resets these three, yet they belong to the run that goes on, so they are set aside and
  // put back. NoteStep needs the old mark in place before it runs.
  const bool edited = FEditedSinceSetUp;
  const TFailedStep failed = FFailedStep;
  TRunHistory history = std::move(FHistory);
  Restore(std::move(state));
  FEditedSinceSetUp = edited;
  FFailedStep = failed;
  NoteStep(completed);
  FHistory = std::move(history);
  if (completed && FOptions.KeepHistory) FHistory.Add(StepTotals(FSimulation));
}

void TSession::Recolour() {
  if (LatticeExists()) FSimulation.RecolourCells();
}

void TSession::SetText(TField field, std::string text) {
  // Putting the old text back later does not clear the flag.
  if (text != FTexts.FieldText(field)) FEditedSinceSetUp = true;
  FTexts.SetText(field, std::move(text));
}

void TSession::SetChecked(TCheckBox box, bool checked) {
  if (checked != FTexts.IsChecked(box)) FEditedSinceSetUp = true;
  FTexts.SetChecked(box, checked);
}

void TSession::EditText(TField field, std::string text) {
  SetText(field, std::move(text));
  if (EditRecolours(field)) Recolour();
}

void TSession::ClickCheckBox(TCheckBox box, bool checked) {
  // Compared before SetChecked overwrites the old value; a click that changes nothing recolours
  // nothing, while EditText recolours for the multiplier even with an equal text.
  const bool changed = FTexts.IsChecked(box) != checked;
  SetChecked(box, checked);
  if (ClickRecolours(box) && changed) Recolour();
}

}  // namespace quarnel
