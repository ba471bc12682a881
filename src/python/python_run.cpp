/*
 * Builds a run from its options and applies later edits to its texts and check boxes. The
 * simulation works on the texts held here, so an edit that affects the cells' colours is stored
 * first and the recolouring follows.
 */
#include "python_run.h"

namespace quarnel::python {

namespace {

TFieldTexts MakeTexts(const TRunOptions& options) {
  TFieldTexts texts(options.DecimalSymbol);
  for (const TFieldInfo& field : Fields) {
    // Only an unset text is skipped; an empty string that is set still replaces the default.
    if (const auto& text = options.Texts[static_cast<std::size_t>(field.Field)]) texts.SetText(field.Field, *text);
  }
  for (const TCheckBoxInfo& box : CheckBoxes) {
    texts.SetChecked(box.Box, options.Checked[static_cast<std::size_t>(box.Box)]);
  }
  return texts;
}

std::unique_ptr<TSeedSource> MakeSeeds(const TRunOptions& options) {
  if (options.Seed) return std::make_unique<TSequenceSeedSource>(*options.Seed);
  return std::make_unique<TClockSeedSource>();
}

}  // namespace

// FSimulation is handed the other three members, so they must stay declared before it.
TPythonRun::TPythonRun(const TRunOptions& options)
    : FTexts(MakeTexts(options)), FSeeds(MakeSeeds(options)), FSimulation(FTexts, FChart, *FSeeds) {
  FSimulation.SetThreads(options.Threads);
  FSimulation.SetUpLattice(options.Columns, options.Rows);
}

void TPythonRun::SetText(TField field, std::string text) {
  FTexts.SetText(field, std::move(text));
  if (field == TField::E_multi) FSimulation.RecolourCells();
}

void TPythonRun::SetChecked(TCheckBox box, bool checked) {
  // Compared before the new value overwrites the old one.
  const bool changed = FTexts.IsChecked(box) != checked;
  FTexts.SetChecked(box, checked);
  if (box == TCheckBox::Cb_Field && changed) FSimulation.RecolourCells();
}

}  // namespace quarnel::python
