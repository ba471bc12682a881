#pragma once
// Everything a run leaves, to compare two ways of getting there: every
// cell's exact state, the scratch arrays, the picture, the chart's requests
// and the error that ended it.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/errors.h"
#include "model_fixture.h"

namespace quarnel::testing {

struct TOutcome {
  std::string Error;
  std::string State;
  std::vector<std::string> Chart;

  bool operator==(const TOutcome&) const = default;
};

// Sets up a lattice with the given texts and threads, does what is asked
// with it (which may throw) and records the outcome.
inline TOutcome Outcome(std::int32_t columns, std::int32_t rows, const std::function<void(TRecordingParameters&)>& texts,
                        const std::function<void(TSimulation&)>& action, int threads) {
  const auto append = [](std::string& text, const void* data, std::size_t size) {
    text.append(static_cast<const char*>(data), size);
  };
  TRecordingParameters parameters;
  if (texts) texts(parameters);
  TRecordingChart chart;
  TSequenceSeedSource seeds(2024);
  TSimulation run(parameters, chart, seeds);
  run.SetThreads(threads, threads, TSplitting::Always);
  run.SetUpLattice(columns, rows);
  TOutcome outcome;
  try {
    action(run);
  } catch (const Exception& error) {
    outcome.Error = error.what();
  }
  TLattice& lattice = run.Lattice();
  for (std::size_t i = 0; i < lattice.Count(); ++i) {
    const TCell& cell = lattice.CellList()[i];
    append(outcome.State, Bytes(cell.Potential).data(), X87Bytes);
    const std::int32_t values[] = {cell.State(), cell.BirthStep, cell.Age, cell.GrayLevel,
                                   lattice.GrowthMarkList()[i]};
    append(outcome.State, values, sizeof values);
    append(outcome.State, Bytes(lattice.DiffusionDeltaList()[i]).data(), X87Bytes);
  }
  const TLatticePicture& picture = *run.Picture();
  append(outcome.State, picture.Pixels(),
         sizeof(std::uint32_t) * static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()));
  outcome.Chart = chart.Requests;
  return outcome;
}

inline void Steps(TSimulation& run, int steps) {
  for (int i = 0; i < steps; ++i) run.Step();
}

// Sets the cells at the given flat indices to a potential.
inline void Put(TSimulation& run, std::initializer_list<std::size_t> cells, TExtended potential) {
  for (std::size_t i : cells) run.Lattice().CellList()[i].Potential = potential;
}

}  // namespace quarnel::testing
