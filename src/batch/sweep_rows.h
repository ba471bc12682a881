#pragma once
// An experiment's runs.csv: the header line, then one row per finished
// run in the order the runs finished. A row goes to the file whole, with
// one write, and is synced before its run counts as done; a power cut can
// only leave the row being written torn, and the next opening cuts it off,
// so that run is run again. Nothing else is rewritten but what two sweeps
// at once (before the folder's lock) left: a second header line and rows
// of runs that had one already.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_records.h"
#include "batch/sweep_experiment.h"

namespace quarnel::sweep {

class TRunRows {
 public:
  // Opens the file, or creates it with its header; the runs' columns
  // follow "run,point,repetition" and "command" ends each row. Throws
  // EOutputError, or EFolderRefused for a file of another header or a line
  // that is no row of the experiment's runs, with its number.
  TRunRows(const std::string& path, const std::string& summaryHeader, const TExperiment& experiment);
  ~TRunRows();
  TRunRows(const TRunRows&) = delete;
  TRunRows& operator=(const TRunRows&) = delete;

  bool Has(std::int64_t run) const { return FDone.contains(run); }
  // A run whose row has exit status 0.
  bool EndedWell(std::int64_t run) const { return FDone.contains(run) && !FFailed.contains(run); }
  std::size_t Count() const { return FDone.size(); }
  std::size_t FailedCount() const { return FFailed.size(); }
  // What the opening took out of the file, to be said; empty for a file
  // as this class writes it.
  const std::string& Repair() const { return FRepair; }
  // summaryRow: quarnel-batch's --summary row, of exit status status;
  // command: the command line that repeats the run. Throws EOutputError.
  void Append(std::int64_t run, std::int64_t point, std::int32_t repetition, std::string_view summaryRow, int status,
              const std::string& command);

 private:
  std::string FPath;
  int FDescriptor = -1;
  std::set<std::int64_t> FDone;
  std::set<std::int64_t> FFailed;
  std::string FRepair;
};

// Writes bytes whole to an open file and syncs them; throws EOutputError
// with path.
void WriteSynced(int descriptor, std::string_view bytes, const std::string& path);

// A run's number in a row's text; -1 for one that is not a whole number.
std::int64_t RunNumber(const std::string& text);

// The run whose row file (RUN.csv, in DIR/rows) is named name; -1 for a
// name of another file.
std::int64_t RowFileRun(const std::string& name);

// A command line's words as a shell reads them back.
std::string ShellQuoted(const std::string& word);

}  // namespace quarnel::sweep
