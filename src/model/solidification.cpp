// Solidification: liquid cells next to the crystal freeze when their
// potential lies at or below a noisy threshold corrected by an interface
// term. All decisions of a stage are taken on the states at its start.
#include "model/simulation.h"

namespace quarnel {

namespace {

// The neighbours' states weighed: 2 per solid orthogonal, 1 per solid
// diagonal neighbour. A neighbour that wraps onto the cell itself counts
// like any other.
struct TSolidCount {
  std::int32_t Weight = 0;
  std::int32_t Count = 0;
};

template <class TStateOf>
TSolidCount CountSolid(const TNeighbours& neighbours, const TStateOf& stateOf) {
  TSolidCount solid;
  const auto add = [&](int k, std::int32_t factor) {
    const std::int32_t state = stateOf(static_cast<std::size_t>(neighbours[k]));
    solid.Count += state == 1;
    solid.Weight += state * factor;
  };
  static_assert(OrthogonalNeighbours == 4);
  add(0, 2), add(1, 2), add(2, 2), add(3, 2);
  add(4, 1), add(5, 1), add(6, 1), add(7, 1);
  return solid;
}

}  // namespace

TSolidNeighbours TSimulation::CountSolidNeighbours(std::int32_t column, std::int32_t row) const {
  const std::vector<TCell>& cells = FLattice.CellList();
  const TSolidCount solid =
      CountSolid(FLattice.Neighbours(FLattice.Index(column, row)), [&cells](std::size_t i) { return cells[i].State(); });
  return {static_cast<long double>(solid.Weight), solid.Count};
}

void TSimulation::GrowCrystal() {
  const double Threshold = ReadReal(FParameters, TField::E_thresh);
  const double InterfaceSize = ReadReal(FParameters, TField::E_interf);
  const double NoiseAmplitude = ReadReal(FParameters, TField::E_noise);
  Reseed();

  std::vector<TCell>& cells = FLattice.CellList();
  std::vector<std::int32_t>& marks = FLattice.GrowthMarkList();
  // The neighbour counts read the states densely instead of across whole cells.
  FStates.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) FStates[i] = cells[i].State();
  const auto stateOf = [this](std::size_t i) { return FStates[i]; };
  // Flat indices run in scan order, which the random numbers follow.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (FStates[i] != 0) continue;
    const TSolidCount solid = CountSolid(FLattice.Neighbours(i), stateOf);
    if (!(solid.Weight > 0)) continue;
    const long double rnd = FRandom.Real();
    // Each operation rounds to 80 bits, in this order.
    const long double t1 = rnd * 2;
    const long double t2 = t1 - 1;
    const long double t3 = t2 * NoiseAmplitude;
    const long double t4 = t3 + 1;
    const long double t5 = t4 * Threshold;
    const long double u1 = solid.Count * static_cast<long double>(InterfaceConst);
    const long double u2 = solid.Weight - u1;
    const long double u3 = u2 * InterfaceSize;
    const long double SolidificationLimit = t5 + u3;
    if (cells[i].Potential <= SolidificationLimit) marks[i] = 1;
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
