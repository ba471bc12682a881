#pragma once
// Heat diffusion: one explicit sub-step of a nine-point stencil on the
// wrapped lattice, with the buffers it reuses from sub-step to sub-step.
#include <cstdint>
#include <vector>

#include "model/lattice.h"
#include "model/thread_pool.h"

namespace quarnel {

class TDiffusion {
 public:
  // One sub-step; DiffusionSteps is at least 1. An overflow throws
  // EOverflow and leaves the deltas and potentials as a sub-step stopped at
  // its first overflowing operation, in scan order, would.
  // The passes are split over the pool's threads.
  void DiffuseOnce(TLattice& lattice, double DiffusionConst, std::int32_t DiffusionSteps, TThreadPool& pool);

 private:
  // Whether a part's values all came out finite; each on a cache line of its own.
  struct alignas(64) TPartFlag {
    bool Value = true;
  };

  std::vector<long double> FPotentials;  // dense copy of the potentials
  std::vector<long double> FDeltaSums;   // the first pass, until it has gone through
  std::vector<TPartFlag> FFinite;
};

}  // namespace quarnel
