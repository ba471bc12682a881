// Aging: solid cells older than the death age return to the melt.
#include "model/rounding.h"
#include "model/simulation.h"

namespace quarnel {

void TSimulation::ApplyAging(TAgingUndo* undo) {
  if (undo) undo->Clear();
  // Read first and always, so an invalid text stops every step.
  const std::int32_t DeathAge = ReadInteger(FParameters, TField::DeathAge);
  if (!FParameters.IsChecked(TCheckBox::Aging)) return;
  std::vector<TCell>& cells = FLattice.CellList();
  if (undo) undo->Start(cells.size());
  const int parts = FPool->PartsFor(cells.size());
  // Every cell on its own: the parts are independent.
  FPool->Run(parts, [&](int part) {
    const TPartRange range = PartOf(cells.size(), part, parts);
    for (std::size_t i = range.Begin; i < range.End; ++i) {
      TCell& cell = cells[i];
      if (undo) undo->Keep(i, cell);
      // Liquid cells too: one that never solidified has the step count as age.
      cell.Age = WrapSub(StepCount, cell.BirthStep);
      if (cell.Age > DeathAge) {
        cell.Age = 0;
        cell.Potential = 0;
        cell.SetState(0);
      }
    }
  });
}

}  // namespace quarnel
