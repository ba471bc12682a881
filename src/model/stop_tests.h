#pragma once
// What the stop rules of the front ends ask of a run after a step: whether
// the crystal reached the lattice's edge, how long it has not grown, how
// much of the lattice is solid. Each is a function of the run's state
// alone, so a run resumed from a state file stops where the whole run would
// have stopped.
#include <cstdint>

#include "model/lattice.h"
#include "model/simulation.h"

namespace quarnel {

// A solid cell in the first or last column or row: where the crystal meets
// its wrapped images (the measures' touches_edge).
bool CrystalTouchesEdge(const TLattice& lattice);

// The steps since a cell last solidified, up to the run's step count. A
// cell keeps the step of its last solidification after it melts again, so
// the latest of them is the last growth. The seeds share birth step 0 with
// the cells that solidified in the first step: a run whose crystal last
// grew then, or never, counts as having grown in the first step.
std::int64_t StepsWithoutGrowth(const TSimulation& simulation);

// The solid cells as a fraction of all of them.
double SolidFraction(const TLattice& lattice);

}  // namespace quarnel
