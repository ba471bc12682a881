#include "model/solidification.h"

namespace quarnel {

namespace {

template <class TStateOf>
TSolidNeighbours CountSolid(const TNeighbours& neighbours, const TStateOf& stateOf) {
  TSolidNeighbours solid;
  const auto add = [&](int k, std::int32_t factor) {
    const std::int32_t state = stateOf(static_cast<std::size_t>(neighbours[k]));
    solid.SolidNeighbourCount += state == 1;
    solid.SolidNeighbourWeight += state * factor;
  };
  static_assert(OrthogonalNeighbours == 4);
  add(0, 2), add(1, 2), add(2, 2), add(3, 2);
  add(4, 1), add(5, 1), add(6, 1), add(7, 1);
  return solid;
}

}  // namespace

TSolidNeighbours CountSolidNeighbours(const TLattice& lattice, std::int32_t column, std::int32_t row) {
  const std::vector<TCell>& cells = lattice.CellList();
  return CountSolid(lattice.Neighbours(lattice.Index(column, row)),
                    [&cells](std::size_t i) { return cells[i].State(); });
}

void TSolidification::GrowCrystal(TLattice& lattice, TRandom& random, const TGrowthLimits& limits,
                                  std::int32_t StepCount) {
  std::vector<TCell>& cells = lattice.CellList();
  std::vector<std::int32_t>& marks = lattice.GrowthMarkList();
  // The neighbour counts read the states densely instead of across whole cells.
  FStates.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) FStates[i] = cells[i].State();
  const auto stateOf = [this](std::size_t i) { return FStates[i]; };
  // Flat indices run in scan order, which the random numbers follow.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (FStates[i] != 0) continue;
    const TSolidNeighbours solid = CountSolid(lattice.Neighbours(i), stateOf);
    if (!(solid.SolidNeighbourWeight > 0)) continue;
    const long double rnd = random.Real();
    // Each operation rounds to 80 bits, in this order.
    const long double t1 = rnd * 2;
    const long double t2 = t1 - 1;
    const long double t3 = t2 * limits.NoiseAmplitude;
    const long double t4 = t3 + 1;
    const long double t5 = t4 * limits.Threshold;
    const long double u1 = solid.SolidNeighbourCount * static_cast<long double>(limits.InterfaceConst);
    const long double u2 = solid.SolidNeighbourWeight - u1;
    const long double u3 = u2 * limits.InterfaceSize;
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
