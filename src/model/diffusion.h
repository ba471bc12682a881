#pragma once
// Heat diffusion: explicit sub-steps of a nine-point stencil on the
// wrapped lattice, with the buffers it reuses from step to step.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "model/lattice.h"
#include "model/stop_request.h"
#include "model/thread_pool.h"

namespace quarnel {

class TDiffusion {
 public:
  // The buffers below, per cell of the lattice.
  static constexpr std::size_t BytesPerCell = 3 * sizeof(TExtended);

  // subSteps sub-steps (at least 1) of DiffusionSteps in a step (also at
  // least 1). An overflow throws EOverflow and leaves the deltas and
  // potentials as a sub-step stopped at its first overflowing operation, in
  // scan order, would. The potentials stay in dense buffers from the first
  // sub-step to the last, and the passes are split over the pool's threads.
  // With a stop request, a stop throws EStepStopped before the cells have
  // changed: the last sub-step's second pass, which writes them, is never
  // interrupted.
  void Diffuse(TLattice& lattice, double DiffusionConst, std::int32_t DiffusionSteps, std::int32_t subSteps,
               TThreadPool& pool, TStopRequest* stop = nullptr);

 private:
  // One sub-step from FPotentials: the deltas into the lattice, the new
  // potentials into FNext and, when last, into the cells. On an overflow
  // FPotentials holds the potentials it leaves. Every sub-step of a call
  // is split into the same parts, one flag each.
  void SubStep(TLattice& lattice, double DiffusionConst, std::int32_t DiffusionSteps, bool last, TThreadPool& pool,
               int parts);
  // Asked by every part between two stretches of its first pass: whether to
  // give the sub-step up. Part 0, on the calling thread, asks the request.
  bool GivenUp(int part);

  // Whether a part's values all came out finite; each on a cache line of its own.
  struct alignas(64) TPartFlag {
    bool Value = true;
  };

  std::vector<TExtended> FPotentials;  // dense copy of the potentials
  std::vector<TExtended> FNext;        // the potentials after the sub-step
  std::vector<TExtended> FDeltaSums;   // the first pass, until it has gone through
  std::vector<TPartFlag> FFinite;
  std::vector<std::vector<std::array<TExtended, 4>>> FWindows;  // per part, three rows of shared terms
  TStopRequest* FStop = nullptr;
  std::int32_t FDone = 0;   // sub-steps completed, for the request
  std::int32_t FTotal = 0;  // sub-steps in the step
  std::atomic<bool> FGivenUp{false};
};

}  // namespace quarnel
