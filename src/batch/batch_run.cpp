#include "batch/batch_run.h"

namespace quarnel::batch {

TFieldTexts MakeFieldTexts(const TBatchOptions& options, const std::string& decimalSymbol) {
  TFieldTexts texts(decimalSymbol);
  for (TField field : AllFields) {
    if (options.Text(field)) texts.SetText(field, *options.Text(field));
  }
  texts.SetChecked(TCheckBox::Cb_aging, options.Aging);
  texts.SetChecked(TCheckBox::Cb_rand, options.RandomSeed);
  texts.SetChecked(TCheckBox::Cb_Field, options.JustTheField);
  return texts;
}

namespace {
std::unique_ptr<TSeedSource> MakeSeeds(const TBatchOptions& options) {
  if (options.Seed) return std::make_unique<TSequenceSeedSource>(*options.Seed);
  return std::make_unique<TClockSeedSource>();
}
}  // namespace

TBatchRun::TBatchRun(const TBatchOptions& options, const std::string& decimalSymbol)
    : FColumns(options.Columns),
      FRows(options.Rows),
      FTexts(MakeFieldTexts(options, decimalSymbol)),
      FSeeds(MakeSeeds(options)),
      FSimulation(FTexts, FChart, *FSeeds) {}

void TBatchRun::SetUp() {
  FSimulation.SetUpLattice(FColumns, FRows);
  FChart.Prepare(ReadInteger(FTexts, TField::E_death));
}

}  // namespace quarnel::batch
