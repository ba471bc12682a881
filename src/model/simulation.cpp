/*
 * Sets up, restores and steps one lattice of the growth model. A step ages the cells, diffuses,
 * recolours and then grows the crystal, each stage working on what the one before left in
 * FLattice. The diffusion and interface constants and the sub-step count are copied from the
 * parameters at set-up, so an edit of them waits for the next one; the other fields are read when
 * a stage needs them. The random generator is reseeded once in each reset and once in each growth
 * stage, so the order of those calls decides which seed each gets.
 */
#include "model/simulation.h"

#include <algorithm>
#include <limits>

#include "model/rounding.h"

namespace quarnel {

namespace {
constexpr int RandomSeeds = 4;
}  // namespace

// The three arguments are kept as references and must outlive the simulation. The pool has one
// thread until SetThreads replaces it.
TSimulation::TSimulation(const TParameterSource& parameters, TChartRequests& chart, TSeedSource& seeds)
    : FParameters(parameters), FChart(chart), FSeeds(seeds), FPool(std::make_unique<TThreadPool>(1)) {}

void TSimulation::SetThreads(int threads, int cores, TSplitting splitting) {
  if (threads != FPool->Size() || cores != FPool->Cores() || splitting != FPool->Splitting()) {
    FPool = std::make_unique<TThreadPool>(threads, cores, splitting);
  }
}

void TSimulation::SetUp(std::int32_t panelWidth, std::int32_t panelHeight, bool withPicture) {
  const std::int32_t colCount = Round(TExtended(panelWidth) / TExtended(CellPitch));
  const std::int32_t rowCount = Round(TExtended(panelHeight) / TExtended(CellPitch));
  StepCount = 0;
  ReadSetupFields();
  FWithPicture = withPicture;
  FLattice.Allocate(colCount, rowCount);
  if (FWithPicture) FPicture.emplace(panelWidth, panelHeight);
  else FPicture.reset();
  CreateCells();
  FChart.ShowStartRanges(ReadInteger(FParameters, TField::DeathAge));
}

void TSimulation::SetUpLattice(std::int32_t colCount, std::int32_t rowCount, bool withPicture) {
  SetUp(colCount * CellPitch, rowCount * CellPitch, withPicture);
}

std::uint64_t TSimulation::BytesNeeded(std::int32_t colCount, std::int32_t rowCount, bool withPicture) {
  constexpr std::uint64_t LatticeBytes = TLattice::BytesPerCell + TDiffusion::BytesPerCell +
                                         TRecolouring::BytesPerCell + TSolidification::BytesPerCell +
                                         TAgingUndo::BytesPerCell;
  constexpr std::uint64_t PictureBytes = CellPitch * CellPitch * TLatticePicture::BytesPerPixel;
  const std::uint64_t cells = static_cast<std::uint64_t>(colCount) * static_cast<std::uint64_t>(rowCount);
  return cells * (LatticeBytes + (withPicture ? PictureBytes : 0));
}

void TSimulation::Restore(const TSavedState& state, bool withPicture) {
  FWithPicture = withPicture;
  FLattice.Allocate(state.Columns, state.Rows);
  if (FWithPicture) FPicture.emplace(state.Columns * CellPitch, state.Rows * CellPitch);
  else FPicture.reset();
  FLattice.CreateCells();
  // The state must hold a cell for each lattice cell, in the same order, as the loop indexes both
  // lists alike; ReadRunImage checks the count.
  std::vector<TCell>& cells = FLattice.CellList();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const TSavedCell& saved = state.Cells[i];
    TCell& cell = cells[i];
    cell.SetState(saved.State);
    cell.Potential = saved.Potential;
    cell.BirthStep = saved.BirthStep;
    cell.Age = saved.Age;
    cell.GrayLevel = saved.GrayLevel;
    DrawCell(cell);
  }
  // Copies just the scalar base of the saved state: step count, previous sum, set-up values and
  // multiplier.
  TRunScalars::operator=(state);
}

void TSimulation::ReadSetupFields() {
  // A field of 5 gives 4 sub-steps; 1 gives 0 and lower values a negative count, and Diffuse runs
  // for neither.
  const std::int32_t iterations = ReadInteger(FParameters, TField::Iterations);
  // The smallest integer would wrap to the largest; it means "no diffusion".
  DiffusionSteps = iterations == std::numeric_limits<std::int32_t>::min() ? iterations : iterations - 1;
  DiffusionConst = ReadReal(FParameters, TField::Diffusion);
  InterfaceConst = ReadReal(FParameters, TField::InterfaceConst);
}

void TSimulation::CreateCells() {
  FLattice.CreateCells();
  ResetLattice();
}

void TSimulation::NewSetup() {
  StepCount = 0;
  ResetLattice();
  ReadSetupFields();
}

// The sign is tested before the cast, since a negative count would become a huge unsigned one. The
// product is taken in 64 bits, as cells times sub-steps can pass 32.
bool TSimulation::Stoppable() const {
  return FStop && DiffusionSteps > 0 &&
         static_cast<std::uint64_t>(FLattice.Count()) * static_cast<std::uint64_t>(DiffusionSteps) >= StopPollCells;
}

void TSimulation::Step() {
  try {
    if (Stoppable()) {
      ApplyAging(&FAgingUndo);
      try {
        FDiffusion.Diffuse(FLattice, DiffusionConst, DiffusionSteps, DiffusionSteps, *FPool, FStop);
      } catch (const EStepStopped&) {
        // Only the aging is put back here: the step count has not moved and the growth stage has
        // not drawn its seed, so the step can be taken again with the same one.
        FAgingUndo.Restore(FLattice.CellList());
        throw;
      }
    } else {
      ApplyAging();
      Diffuse();
    }
  } catch (EFloatingPointError& error) {
    error.Cause = TFaultCause{TFaultSource::Diffusion, TField::Diffusion};
    throw;
  }
  // Recolouring before growth makes the grays and the plotted sum show the diffused lattice. The
  // count goes up last, so the first step recolours and grows with StepCount 0.
  RecolourCells();
  GrowCrystal();
  StepCount = WrapAdd(StepCount, 1);
}

void TSimulation::ResetLattice() {
  PrevPotentialSum = 0;
  // A seed is drawn even when the centre cell is used, so the check box does not shift the seeds
  // of later steps.
  Reseed();
  std::vector<std::int32_t>& marks = FLattice.GrowthMarkList();
  std::vector<TCell>& cells = FLattice.CellList();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    TCell& cell = cells[i];
    cell.SetState(0);
    cell.Potential = 0;
    marks[i] = 0;
    cell.GrayLevel = 255 * cell.State();
    cell.BirthStep = 0;
    cell.Age = 0;  // a new run starts without the ages of the last one
    DrawCell(cell);
  }
  if (FParameters.IsChecked(TCheckBox::RandomSeed)) {
    // Draws may hit the same cell twice, so a run can start from fewer than RandomSeeds crystals.
    // Column comes before row; swapping them would change what a seed produces.
    for (int k = 0; k < RandomSeeds; ++k) {
      const std::int32_t column = FRandom.Below(ColCount());
      const std::int32_t row = FRandom.Below(RowCount());
      SeedCell(Cells(column, row));
    }
  } else {
    const auto [column, row] = CentreCell(ColCount(), RowCount());
    SeedCell(Cells(column, row));
  }
  FChart.ClearElements();
  FChart.AddPenMove(0, 0);
  FChart.SetHorizontalRangeHigh(ReadInteger(FParameters, TField::DeathAge));
}

void TSimulation::RecolourCells() {
  PotentialMultiplier = ReadReal(FParameters, TField::Multiplier);
  const bool justTheField = FParameters.IsChecked(TCheckBox::JustTheField);
  // Exact in 80 bits: a double times 255 needs at most 61 significant bits.
  const TExtended scale = TExtended(255) * TExtended(PotentialMultiplier);
  TExtended PotentialSum;
  try {
    PotentialSum = FRecolouring.Recolour(FLattice, FPicture ? &*FPicture : nullptr, scale, justTheField, *FPool);
  } catch (EFloatingPointError& error) {
    // Only the diffusion moves potentials far from 0 and 1: with all of them
    // fit for a gray, the multiplier took a gray out of range.
    const std::vector<TCell>& cells = FLattice.CellList();
    const bool potentialsFit = std::all_of(cells.begin(), cells.end(), [](const TCell& cell) {
      return RoundsInRange(TExtended(255) * cell.Potential);
    });
    error.Cause = potentialsFit ? TFaultCause{TFaultSource::Gray, TField::Multiplier}
                                : TFaultCause{TFaultSource::Diffusion, TField::Diffusion};
    throw;
  }
  // A recolouring between steps plots too: after three steps it adds a segment ending at 3, and
  // the fourth step, still counting 3, adds another ending there. The last step plotted is the one
  // that starts at count 499.
  if (StepCount < PlottedSteps) {
    std::int32_t NewSum;
    try {
      NewSum = Round(PotentialSum);
    } catch (EFloatingPointError& error) {
      error.Cause = TFaultCause{TFaultSource::Diffusion, TField::Diffusion};
      throw;
    }
    PlotPotential(NewSum);
  }
}

// The fields are read before Reseed, so a read that throws uses up no seed.
void TSimulation::GrowCrystal() {
  const double Threshold = ReadReal(FParameters, TField::Threshold);
  const double InterfaceSize = ReadReal(FParameters, TField::InterfaceSize);
  const double NoiseAmplitude = ReadReal(FParameters, TField::Noise);
  Reseed();
  FSolidification.GrowCrystal(FLattice, FRandom, {Threshold, InterfaceSize, NoiseAmplitude, InterfaceConst}, StepCount,
                              *FPool);
}

std::pair<std::int32_t, std::int32_t> TSimulation::CentreCell(std::int32_t colCount, std::int32_t rowCount) {
  return {Round(TExtended(colCount) / TExtended(2)), Round(TExtended(rowCount) / TExtended(2))};
}

void TSimulation::SeedCell(TCell& cell) {
  cell.SetState(1);
  cell.Potential = TExtended(1);
  cell.GrayLevel = 255 * cell.State();
  DrawCell(cell);
}

void TSimulation::PlotPotential(std::int32_t NewSum) {
  // At count 0 after a reset the segment runs from -1 with sum 0 to 0 with NewSum.
  FChart.PlotSegment(WrapSub(StepCount, 1), PrevPotentialSum, StepCount, NewSum);
  PrevPotentialSum = NewSum;
}

}  // namespace quarnel
