// Recolouring: every cell's gray level, drawn at once, and the total
// potential for the chart.
#include <cmath>

#include "model/errors.h"
#include "model/rounding.h"
#include "model/simulation.h"

namespace quarnel {

void TSimulation::RecolourCells() {
  PotentialMultiplier = ReadReal(FParameters, TField::E_multi);
  const bool justTheField = FParameters.IsChecked(TCheckBox::Cb_Field);
  // Exact in 80 bits: a double times 255 needs at most 61 significant bits.
  const long double scale = 255.0L * static_cast<long double>(PotentialMultiplier);
  long double PotentialSum = 0;
  for (TCell& cell : FLattice.CellList()) {
    PotentialSum = PotentialSum + cell.Potential;
    if (!std::isfinite(PotentialSum)) throw EOverflow();
    if (!justTheField && cell.State() == 1) {
      cell.GrayLevel = WrapSub(255, Round(cell.Age * 0.5L));
    } else {
      const long double level = scale * cell.Potential;
      if (!std::isfinite(level)) throw EOverflow();
      cell.GrayLevel = Round(level);
    }
    DrawCell(cell);
  }
  if (StepCount < PlottedSteps) PlotPotential(Round(PotentialSum));
}

}  // namespace quarnel
