#pragma once
// --measures: the crystal's measures as CSV rows every --every steps, from
// the set-up (or the state resumed) on, with the growth velocity: the
// extent gained per step over the last ten steps (fewer at the start). The
// tip velocity is followed at every step too, as the summary has it.
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/crystal_measures.h"
#include "model/simulation.h"
#include "model/tip_history.h"

namespace quarnel::batch {

// The measures as the CSV files have them: integers as such, reals as the
// shortest text that reads back as the same double, empty when undefined,
// touches_edge 0 or 1.
std::vector<std::string> MeasureTexts(const TCrystalMeasures& measures);

class TMeasureRows {
 public:
  TMeasureRows(std::ostream& out, std::int32_t every);

  // The header; then a row for the state the run starts from.
  void Start(const TSimulation& simulation);
  // After each step.
  void Step(const TSimulation& simulation);
  // The state a stop rule ended the run at: a row, where none was written
  // of it.
  void Stop(const TSimulation& simulation);

  static std::string Header();

 private:
  void Follow(const TSimulation& simulation);
  void Row(const TSimulation& simulation);

  std::ostream& FOut;
  std::int32_t FEvery;
  // The extents of the last steps, oldest first, with their steps.
  std::deque<std::pair<std::int32_t, std::optional<double>>> FExtents;
  std::optional<std::int32_t> FLastRowStep;
  TTipHistory FTips;
};

}  // namespace quarnel::batch
