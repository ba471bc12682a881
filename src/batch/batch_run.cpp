/*
 * Builds the objects that a simulation works on from the options: field texts, check boxes and a
 * seed source.
 */
#include "batch/batch_run.h"

namespace quarnel::batch {

TFieldTexts MakeFieldTexts(const TBatchOptions& options, const std::string& decimalSymbol) {
  TFieldTexts texts(decimalSymbol);
  for (const TFieldInfo& field : Fields) {
    // A field without an option keeps the text that TFieldTexts was constructed with.
    if (options.Text(field.Field)) texts.SetText(field.Field, *options.Text(field.Field));
  }
  for (const TCheckBoxInfo& box : CheckBoxes) texts.SetChecked(box.Box, options.IsChecked(box.Box));
  return texts;
}

namespace {
std::unique_ptr<TSeedSource> MakeSeeds(const TBatchOptions& options) {
  if (options.Seed) return std::make_unique<TSequenceSeedSource>(*options.Seed);
  return std::make_unique<TClockSeedSource>();
}
}  // namespace

// The simulation is given the texts, the chart and the seeds, so they are declared before it and
// exist first.
TBatchRun::TBatchRun(const TBatchOptions& options, const std::string& decimalSymbol)
    : FColumns(options.Columns),
      FRows(options.Rows),
      FTexts(MakeFieldTexts(options, decimalSymbol)),
      FSeeds(MakeSeeds(options)),
      FSimulation(FTexts, FChart, *FSeeds) {}

}  // namespace quarnel::batch
