#pragma once
// What every front end allows a run: the largest lattice, the most threads,
// and how many threads a run gets unless told.
#include <algorithm>
#include <cstdint>

namespace quarnel {

// Beyond this a lattice's picture (4 pixels per cell) and its arrays stop
// being sane to hold in memory.
constexpr std::int32_t MaxLatticeSide = 10000;
constexpr int MaxThreads = 256;

// The window's lattice, 101 by 101 cells.
constexpr std::int32_t DefaultLatticeSide = 101;

// Every core the process may use (its front end asks the system:
// system/cores.h), at least 1 and at most MaxThreads.
constexpr int DefaultThreadCount(int cores) { return std::clamp(cores, 1, MaxThreads); }

}  // namespace quarnel
