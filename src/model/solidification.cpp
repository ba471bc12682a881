// Solidification: liquid cells next to the crystal freeze when their
// potential lies at or below a noisy threshold corrected by an interface
// term. All decisions of a stage are taken on the states at its start.
#include "model/simulation.h"

namespace quarnel {

TSolidNeighbours TSimulation::CountSolidNeighbours(std::int32_t column, std::int32_t row) const {
  const std::vector<TCell>& cells = FLattice.CellList();
  const TNeighbours& neighbours = FLattice.Neighbours(FLattice.Index(column, row));
  std::int32_t weight = 0;
  std::int32_t count = 0;
  // A neighbour that wraps onto the cell itself counts like any other.
  for (int k = 0; k < 8; ++k) {
    const std::int32_t state = cells[static_cast<std::size_t>(neighbours[k])].State();
    if (state == 1) ++count;
    weight += state * (k < OrthogonalNeighbours ? 2 : 1);
  }
  return {static_cast<long double>(weight), count};
}

void TSimulation::GrowCrystal() {
  const double Threshold = ReadReal(FParameters, TField::E_thresh);
  const double InterfaceSize = ReadReal(FParameters, TField::E_interf);
  const double NoiseAmplitude = ReadReal(FParameters, TField::E_noise);
  Reseed();

  std::vector<TCell>& cells = FLattice.CellList();
  std::vector<std::int32_t>& marks = FLattice.GrowthMarkList();
  const std::int32_t columns = ColCount();
  for (std::int32_t row = 0; row < RowCount(); ++row) {
    for (std::int32_t column = 0; column < columns; ++column) {
      const std::size_t i = FLattice.Index(column, row);
      if (cells[i].State() != 0) continue;
      const TSolidNeighbours solid = CountSolidNeighbours(column, row);
      if (!(solid.SolidNeighbourWeight > 0)) continue;
      const long double rnd = FRandom.Real();
      // Each operation rounds to 80 bits, in this order.
      const long double t1 = rnd * 2;
      const long double t2 = t1 - 1;
      const long double t3 = t2 * NoiseAmplitude;
      const long double t4 = t3 + 1;
      const long double t5 = t4 * Threshold;
      const long double u1 = solid.SolidNeighbourCount * static_cast<long double>(InterfaceConst);
      const long double u2 = solid.SolidNeighbourWeight - u1;
      const long double u3 = u2 * InterfaceSize;
      const long double SolidificationLimit = t5 + u3;
      if (cells[i].Potential <= SolidificationLimit) marks[i] = 1;
    }
  }

  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (marks[i] != 1) continue;
    TCell& cell = cells[i];
    cell.SetState(1);
    cell.Potential = cell.Potential + 1;  // the latent heat of the cell
    cell.BirthStep = StepCount;
    cell.Age = 0;
    marks[i] = 0;
  }
}

}  // namespace quarnel
