#pragma once
// One run of the growth model: the lattice, the run's counters and setup
// values, and the stages of a step. It reads its parameters and talks to the
// chart only through the two interfaces it is given.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "model/aging_undo.h"
#include "model/chart_requests.h"
#include "model/diffusion.h"
#include "model/lattice.h"
#include "model/lattice_picture.h"
#include "model/parameters.h"
#include "model/random_source.h"
#include "model/recolouring.h"
#include "model/run_scalars.h"
#include "model/solidification.h"
#include "model/state_file.h"
#include "model/stop_request.h"
#include "model/thread_pool.h"

namespace quarnel {

// Display values below this step count also go to the chart.
constexpr std::int32_t PlottedSteps = 500;

// The run's scalars (StepCount, DiffusionSteps, ...) are its public members.
class TSimulation : public TRunScalars {
 public:
  TSimulation(const TParameterSource& parameters, TChartRequests& chart, TSeedSource& seeds);

  // The threads a step is spread over (1 at first), the cores the process
  // may use, and whether every pass is split among the threads or only
  // where it pays. The results are the same either way, for every count.
  void SetThreads(int threads, int cores, TSplitting splitting = TSplitting::AsItPays);
  int Threads() const { return FPool->Size(); }
  // Asked while a long step runs; may be null (the default: no step stops).
  void SetStopRequest(TStopRequest* stop) { FStop = stop; }

  // The model's share of window creation, in its order: lattice size from
  // the drawing panel, StepCount 0, the setup fields, the arrays, the
  // picture in the panel's size, the cells and the first reset, and last
  // the chart's start ranges. Without a picture the cells draw nowhere, and
  // every number stays the same.
  void SetUp(std::int32_t panelWidth, std::int32_t panelHeight, bool withPicture = true);
  // The same on a lattice of a given size, with a picture that just holds it.
  void SetUpLattice(std::int32_t colCount, std::int32_t rowCount, bool withPicture = true);
  // About what a set-up of this size holds in memory: the lattice, the
  // stages' buffers and the picture if asked for.
  // The cell a crystal grows from without random seeds: the centre,
  // rounded as the model rounds. (column, row)
  static std::pair<std::int32_t, std::int32_t> CentreCell(std::int32_t colCount, std::int32_t rowCount);
  static std::uint64_t BytesNeeded(std::int32_t colCount, std::int32_t rowCount, bool withPicture);

  // The lattice, counters and setup values of a saved run, with a picture
  // that just holds the lattice; the parameters, seeds and chart are the
  // caller's.
  void Restore(const TSavedState& state, bool withPicture = true);

  // "new Setup": StepCount 0, reset, then the setup fields again.
  void NewSetup();
  // One step: aging, diffusion sub-steps, recolouring, solidification, count.
  // A long one may end in EStepStopped, the lattice as the step before left it.
  void Step();

  // True once the cells exist; a set-up cut short leaves none.
  bool LatticeExists() const { return FLattice.CellsCreated() && (FPicture.has_value() || !FWithPicture); }

  // The stages, each one pass (or two) over the lattice in scan order.
  void ResetLattice();
  // undo, if given, keeps what the pass changes.
  void ApplyAging(TAgingUndo* undo = nullptr);
  void DiffuseOnce() { FDiffusion.Diffuse(FLattice, DiffusionConst, DiffusionSteps, 1, *FPool); }
  // All the sub-steps of a step at once, as DiffusionSteps calls of
  // DiffuseOnce would do them.
  void Diffuse() {
    if (DiffusionSteps > 0) FDiffusion.Diffuse(FLattice, DiffusionConst, DiffusionSteps, DiffusionSteps, *FPool);
  }
  void RecolourCells();
  void GrowCrystal();
  TSolidNeighbours CountSolidNeighbours(std::int32_t column, std::int32_t row) const {
    return quarnel::CountSolidNeighbours(FLattice, column, row);
  }

  TLattice& Lattice() { return FLattice; }
  const TLattice& Lattice() const { return FLattice; }
  std::int32_t ColCount() const { return FLattice.ColCount(); }
  std::int32_t RowCount() const { return FLattice.RowCount(); }
  TCell& Cells(std::int32_t column, std::int32_t row) { return FLattice.Cells(column, row); }
  const TCell& Cells(std::int32_t column, std::int32_t row) const { return FLattice.Cells(column, row); }
  // The lattice picture; null until the set-up has created it, and in a
  // set-up without one.
  const TLatticePicture* Picture() const { return FPicture ? &*FPicture : nullptr; }

 private:
  void ReadSetupFields();
  void CreateCells();
  void SeedCell(TCell& cell);
  void DrawCell(const TCell& cell) {
    if (FPicture) cell.Draw(*FPicture);
  }
  void PlotPotential(std::int32_t NewSum);
  void Reseed() { FRandom.Seed(FSeeds.NextSeed()); }
  // Whether the stop request is asked during this step.
  bool Stoppable() const;

  const TParameterSource& FParameters;
  TChartRequests& FChart;
  TSeedSource& FSeeds;
  TRandom FRandom;
  TLattice FLattice;
  std::optional<TLatticePicture> FPicture;
  bool FWithPicture = true;
  std::unique_ptr<TThreadPool> FPool;
  TDiffusion FDiffusion;
  TRecolouring FRecolouring;
  TSolidification FSolidification;
  TStopRequest* FStop = nullptr;
  TAgingUndo FAgingUndo;
};

}  // namespace quarnel
