#pragma once
// An experiment's series.csv (--measures-every N): every run's measures
// every N steps in long form: run, point, the varied parameters,
// repetition, then the columns of quarnel-batch's --measures (step and the
// measures). A run's rows go to the file together, with one write, and are
// synced before its row goes to runs.csv, where it counts as done. So a
// killed sweep can leave only a torn write, or the series of a run that
// has no row yet and is run again; the opening takes both out, and every
// run with a row that ended well has its series once.
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/sweep_experiment.h"
#include "batch/sweep_rows.h"

namespace quarnel::sweep {

class TSeriesRows {
 public:
  // Opens the file, or creates it with its header; rows of other varied
  // parameters (the experiment grew by one) are written anew with the
  // current ones, from their runs. Throws EOutputError, or EFolderRefused
  // for a file of other measures or a line that is no row of a run.
  TSeriesRows(const std::string& path, const std::string& measuresHeader, const TExperiment& experiment,
              const TRunRows& rows);
  ~TSeriesRows();
  TSeriesRows(const TSeriesRows&) = delete;
  TSeriesRows& operator=(const TSeriesRows&) = delete;

  // The runs that ended well but have no series (a series.csv moved away).
  std::int64_t Missing() const { return FMissing; }
  // measures: the file quarnel-batch's --measures wrote for the run. Throws
  // std::runtime_error for one that is not whole, EOutputError.
  void Append(std::int64_t run, const std::string& measures);

 private:
  std::string Prefix(std::int64_t run) const;

  std::string FPath;
  std::string FMeasuresHeader;
  const TExperiment& FExperiment;
  int FDescriptor = -1;
  std::int64_t FMissing = 0;
};

}  // namespace quarnel::sweep
