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
                                  std::int32_t StepCount, TThreadPool& pool) {
  std::vector<TCell>& cells = lattice.CellList();
  std::vector<std::int32_t>& marks = lattice.GrowthMarkList();
  const std::size_t count = cells.size();
  const int parts = pool.PartsFor(count);
  // The neighbour counts read the states densely instead of across whole
  // cells, all of them as they were at the start of the stage.
  FStates.resize(count);
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    for (std::size_t i = range.Begin; i < range.End; ++i) FStates[i] = cells[i].State();
  });
  FCandidates.resize(static_cast<std::size_t>(parts));
  pool.Run(parts, [&](int part) {
    const TPartRange range = PartOf(count, part, parts);
    std::vector<TCandidate>& candidates = FCandidates[static_cast<std::size_t>(part)].List;
    candidates.clear();
    const auto stateOf = [this](std::size_t i) { return FStates[i]; };
    for (std::size_t i = range.Begin; i < range.End; ++i) {
      if (FStates[i] != 0) continue;
      const TSolidNeighbours solid = CountSolid(lattice.Neighbours(i), stateOf);
      if (solid.SolidNeighbourWeight > 0) candidates.push_back({i, solid});
    }
  });

  // One random number per candidate in scan order: the parts lie in scan
  // order, so each one starts where the candidates before it leave off.
  FFirstDraws.resize(static_cast<std::size_t>(parts));
  std::uint64_t draws = 0;
  for (std::size_t part = 0; part < FCandidates.size(); ++part) {
    FFirstDraws[part] = draws;
    draws += FCandidates[part].List.size();
  }

  // A candidate's test reads its own potential only, and between stages
  // every mark is 0, so only candidates are marked and solidify.
  pool.Run(parts, [&](int part) {
    const std::vector<TCandidate>& candidates = FCandidates[static_cast<std::size_t>(part)].List;
    TRandom partRandom = random;
    partRandom.Skip(FFirstDraws[static_cast<std::size_t>(part)]);
    for (const TCandidate& candidate : candidates) {
      const TExtended rnd(partRandom.Real());
      // Each operation rounds to 80 bits, in this order; integers and
      // doubles are widened exactly.
      const TExtended t1 = rnd * TExtended(2);
      const TExtended t2 = t1 - TExtended(1);
      const TExtended t3 = t2 * TExtended(limits.NoiseAmplitude);
      const TExtended t4 = t3 + TExtended(1);
      const TExtended t5 = t4 * TExtended(limits.Threshold);
      const TExtended u1 = TExtended(candidate.Solid.SolidNeighbourCount) * TExtended(limits.InterfaceConst);
      const TExtended u2 = TExtended(candidate.Solid.SolidNeighbourWeight) - u1;
      const TExtended u3 = u2 * TExtended(limits.InterfaceSize);
      const TExtended SolidificationLimit = t5 + u3;
      if (cells[candidate.Index].Potential <= SolidificationLimit) marks[candidate.Index] = 1;
    }
    for (const TCandidate& candidate : candidates) {
      if (marks[candidate.Index] != 1) continue;
      TCell& cell = cells[candidate.Index];
      cell.SetState(1);
      cell.Potential = cell.Potential + TExtended(1);  // the latent heat of the cell
      cell.BirthStep = StepCount;
      cell.Age = 0;
      marks[candidate.Index] = 0;
    }
  });
  random.Skip(draws);
}

}  // namespace quarnel
