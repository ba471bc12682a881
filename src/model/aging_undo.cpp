/*
 * Sizes the buffers and copies the kept ages, potentials and states back into the cells.
 */
#include "model/aging_undo.h"

#include <cstring>

namespace quarnel {

void TAgingUndo::Start(std::size_t cells) {
  FAges.resize(cells);
  FPotentials.resize(cells);
  FStates.resize(cells);
  // From here Restore reads every slot, so each index needs its Keep first.
  FKept = true;
}

void TAgingUndo::Restore(std::vector<TCell>& cells) const {
  if (!FKept) return;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i].Age = FAges[i];
    std::memcpy(&cells[i].Potential, &FPotentials[i], sizeof(TExtended));
    cells[i].SetState(FStates[i]);
  }
}

}  // namespace quarnel
