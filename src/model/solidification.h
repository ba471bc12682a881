#pragma once
// Solidification: liquid cells next to the crystal freeze when their
// potential lies at or below a noisy threshold corrected by an interface
// term. All decisions of a stage are taken on the states at its start.
#include <cstdint>
#include <vector>

#include "model/lattice.h"
#include "model/random_source.h"
#include "model/thread_pool.h"

namespace quarnel {

// The solid neighbours of a cell: 2 per solid orthogonal and 1 per solid
// diagonal neighbour (a whole number from 0 to 12, exact in any real type),
// and how many they are. A neighbour that wraps onto the cell itself counts
// like any other.
struct TSolidNeighbours {
  std::int32_t SolidNeighbourWeight = 0;
  std::int32_t SolidNeighbourCount = 0;
};

TSolidNeighbours CountSolidNeighbours(const TLattice& lattice, std::int32_t column, std::int32_t row);

// What one stage works with: the three fields it reads and the setup's
// interface constant.
struct TGrowthLimits {
  double Threshold;
  double InterfaceSize;
  double NoiseAmplitude;
  double InterfaceConst;
};

class TSolidification {
 public:
  // The dense copy of the states, per cell of the lattice.
  static constexpr std::size_t BytesPerCell = sizeof(std::int32_t);

  // The marking pass draws one random number per candidate, in scan order;
  // the cells that pass freeze together, born at StepCount. Every pass is
  // split over the pool's threads, each part drawing the numbers of its own
  // candidates from its place in the sequence.
  void GrowCrystal(TLattice& lattice, TRandom& random, const TGrowthLimits& limits, std::int32_t StepCount,
                   TThreadPool& pool);

 private:
  // A liquid cell with a solid neighbour: where it is and what surrounds it.
  struct TCandidate {
    std::size_t Index;
    TSolidNeighbours Solid;
  };
  // The candidates of one part, in scan order; each list on cache lines of
  // its own.
  struct alignas(64) TCandidates {
    std::vector<TCandidate> List;
  };

  std::vector<std::int32_t> FStates;  // dense copy of the states for the neighbour counts
  std::vector<TCandidates> FCandidates;
  std::vector<std::uint64_t> FFirstDraws;  // per part: the draws of the parts before it
};

}  // namespace quarnel
