#pragma once
// An experiment as its folder keeps it: the definition it was first run
// with and each that grew it since (more repetitions, more values, a new
// varied parameter at the old fixed text), the last one the current. Its
// runs are numbered once and for all: the first definition's runs as it
// lists them (point by point, the repetitions of a point together, the
// last varied parameter fastest), then each growth's new runs in its order
// after them; points likewise. So a run keeps its number, its row, its
// picture, its series and its seed as the experiment grows.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "batch/sweep_definition.h"

namespace quarnel::sweep {

class TExperiment {
 public:
  // Throws EFolderRefused where the last definition leaves out runs of an
  // earlier one, with what differs and what to do.
  explicit TExperiment(std::vector<TSweepDefinition> definitions);

  const TSweepDefinition& Current() const { return FDefinitions.back(); }
  const std::vector<TSweepDefinition>& Definitions() const { return FDefinitions; }
  std::int64_t PointCount() const { return static_cast<std::int64_t>(FPoints.size()); }
  std::int64_t RunCount() const { return static_cast<std::int64_t>(FRuns.size()); }
  std::int64_t PointOf(std::int64_t run) const { return FRuns[static_cast<std::size_t>(run)].first; }
  std::int32_t RepetitionOf(std::int64_t run) const { return FRuns[static_cast<std::size_t>(run)].second; }
  // The current varied parameters' texts at a point.
  const std::vector<std::string>& PointValues(std::int64_t point) const {
    return FPoints[static_cast<std::size_t>(point)].Values;
  }
  // The point at a place of the current grid.
  std::int64_t GridPoint(std::int64_t place) const { return FGrid[static_cast<std::size_t>(place)]; }
  // The run of a point's repetition; repetitions grown later have later
  // numbers than their point's first ones.
  std::int64_t RunOf(std::int64_t point, std::int32_t repetition) const {
    return FPoints[static_cast<std::size_t>(point)].Runs[static_cast<std::size_t>(repetition)];
  }
  // quarnel-batch's arguments for a run, outputs aside, by the current
  // definition: the same run as the definition that added it gave.
  std::vector<std::string> RunArguments(std::int64_t run) const;
  // The text of the folder's "experiment" file.
  std::string Text() const;

 private:
  struct TPoint {
    std::vector<std::string> Values;
    std::vector<std::int64_t> Runs;  // of the repetitions numbered so far
  };
  std::vector<TSweepDefinition> FDefinitions;
  std::vector<TPoint> FPoints;
  std::vector<std::pair<std::int64_t, std::int32_t>> FRuns;  // point, repetition
  std::vector<std::int64_t> FGrid;
};

// The experiment that asked makes of the folder's: the same one, or the
// folder's grown by it. Throws EFolderRefused with what differs and what
// to do where asked would leave out runs the folder has, or run them
// otherwise.
TExperiment Grown(const TExperiment& kept, const TSweepDefinition& asked, const std::string& folder);

}  // namespace quarnel::sweep
