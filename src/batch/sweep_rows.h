#pragma once
// An experiment's runs.csv: the header line, then one row per finished
// run in the order the runs finished. A row goes to the file whole, with
// one write, and is synced before its run counts as done; a power cut can
// only leave the row being written torn, and the next opening cuts it off,
// so that run is run again. Nothing else is ever rewritten.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::sweep {

class TRunRows {
 public:
  // Opens the file, or creates it with its header; the runs' columns
  // follow "run,point,repetition" and "command" ends each row. Throws
  // EOutputError, or std::runtime_error for a file of another header.
  TRunRows(const std::string& path, const std::string& summaryHeader);
  ~TRunRows();
  TRunRows(const TRunRows&) = delete;
  TRunRows& operator=(const TRunRows&) = delete;

  bool Has(std::int64_t run) const { return FDone.contains(run); }
  std::size_t Count() const { return FDone.size(); }
  // summaryRow: quarnel-batch's --summary row; command: the command line
  // that repeats the run. Throws EOutputError.
  void Append(std::int64_t run, std::int64_t point, std::int32_t repetition, std::string_view summaryRow,
              const std::string& command);

 private:
  std::string FPath;
  int FDescriptor = -1;
  std::set<std::int64_t> FDone;
};

// A CSV text's records (RFC 4180: a quoted field may hold commas, quotes
// and line breaks).
using TRecord = std::vector<std::string>;
std::vector<TRecord> ReadCsvRecords(const std::string& text);

// A command line's words as a shell reads them back.
std::string ShellQuoted(const std::string& word);

}  // namespace quarnel::sweep
