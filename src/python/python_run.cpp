#include "python_run.h"

namespace quarnel::python {

namespace {

TFieldTexts MakeTexts(const TRunOptions& options) {
  TFieldTexts texts(options.DecimalSymbol);
  for (TField field : AllFields) {
    if (const auto& text = options.Texts[static_cast<std::size_t>(field)]) texts.SetText(field, *text);
  }
  texts.SetChecked(TCheckBox::Cb_aging, options.Aging);
  texts.SetChecked(TCheckBox::Cb_rand, options.RandomSeed);
  texts.SetChecked(TCheckBox::Cb_Field, options.JustTheField);
  return texts;
}

std::unique_ptr<TSeedSource> MakeSeeds(const TRunOptions& options) {
  if (options.Seed) return std::make_unique<TSequenceSeedSource>(*options.Seed);
  return std::make_unique<TClockSeedSource>();
}

}  // namespace

TPythonRun::TPythonRun(const TRunOptions& options)
    : FTexts(MakeTexts(options)), FSeeds(MakeSeeds(options)), FSimulation(FTexts, FChart, *FSeeds) {
  FSimulation.SetUpLattice(options.Columns, options.Rows);
  ReadInteger(FTexts, TField::E_death);
}

void TPythonRun::SetText(TField field, std::string text) {
  FTexts.SetText(field, std::move(text));
  if (field == TField::E_multi) FSimulation.RecolourCells();
}

void TPythonRun::SetChecked(TCheckBox box, bool checked) {
  const bool changed = FTexts.IsChecked(box) != checked;
  FTexts.SetChecked(box, checked);
  if (box == TCheckBox::Cb_Field && changed) FSimulation.RecolourCells();
}

long double TPythonRun::PotentialSum() const {
  long double sum = 0;
  for (const TCell& cell : FSimulation.Lattice().CellList()) sum = sum + cell.Potential;
  return sum;
}

std::int64_t TPythonRun::SolidCells() const {
  std::int64_t count = 0;
  for (const TCell& cell : FSimulation.Lattice().CellList()) count += cell.State() == 1;
  return count;
}

}  // namespace quarnel::python
