#include "batch/sweep_rows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "batch/csv_field.h"
#include "files/output_file.h"

namespace quarnel::sweep {

namespace {

std::string Header(const std::string& summaryHeader) { return "run,point,repetition," + summaryHeader + ",command\n"; }

// Why a record is no row of the experiment's runs; empty for a row.
std::string Strangeness(const TCsvRecord& record, std::size_t columns, const TExperiment& experiment) {
  const TRecord& row = record.Fields;
  if (!record.WellFormed) return "a quote stands within a field";
  if (row.size() != columns) {
    return "it has " + std::to_string(row.size()) + " fields, a row " + std::to_string(columns);
  }
  const std::int64_t run = RunNumber(row[0]);
  if (run < 0 || run >= experiment.RunCount()) {
    return "its first field is none of the runs 0 to " + std::to_string(experiment.RunCount() - 1);
  }
  if (row[1] != std::to_string(experiment.PointOf(run)) || row[2] != std::to_string(experiment.RepetitionOf(run))) {
    return "run " + row[0] + " is point " + std::to_string(experiment.PointOf(run)) + ", repetition " +
           std::to_string(experiment.RepetitionOf(run));
  }
  return {};
}

// Two rows of a run that tell the same but for the time it took.
bool Alike(const TRecord& a, const TRecord& b, std::size_t wallColumn) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (k != wallColumn && a[k] != b[k]) return false;
  }
  return true;
}

// A record's bytes as the file has them.
std::string_view Bytes(const std::string& text, const TCsvRecord& record) {
  return std::string_view(text).substr(record.Begin, record.End - record.Begin);
}

// A copy of a file's text beside it, under a name no file has: "runs.csv"
// gives "runs-before-new-columns.csv", or "...-2.csv", ....
std::string KeepAside(const std::string& path, const std::string& text) {
  const std::filesystem::path file(path);
  std::filesystem::path aside;
  for (int k = 1; aside.empty() || std::filesystem::exists(aside); ++k) {
    aside = file.parent_path() / (file.stem().string() + "-before-new-columns" + (k > 1 ? "-" + std::to_string(k) : "") +
                                  file.extension().string());
  }
  TOutputFile out(aside.string(), StandardOutputStream());
  out.Stream() << text;
  out.Finish();
  out.Publish();
  return aside.string();
}

std::string Counted(std::size_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// The rows of a runs.csv after its header, and what two sweeps at once
// left in it before the folder had its lock: the header a second time,
// and rows of runs that have one already.
struct TSifted {
  std::vector<const TCsvRecord*> Kept;
  std::size_t Headers = 0;
  std::size_t Repeats = 0;
  std::int64_t FirstRepeat = 0;  // the line of the first of them
};

// Throws EFolderRefused for a line that is no row of the experiment's
// runs, and for a run twice with other outcomes.
TSifted Sift(const std::string& path, const std::string& text, const std::vector<TCsvRecord>& records,
             const std::string& header, const TExperiment& experiment) {
  const TRecord& columns = records[0].Fields;
  const std::size_t wallColumn =
      static_cast<std::size_t>(std::find(columns.begin(), columns.end(), "wall_seconds") - columns.begin());
  TSifted sifted;
  std::map<std::int64_t, const TCsvRecord*> byRun;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const TCsvRecord& record = records[r];
    const std::int64_t run = RunNumber(record.Fields[0]);
    const auto first = byRun.find(run);
    const bool isHeader = Bytes(text, record) == header;
    if (isHeader || (first != byRun.end() && Alike(first->second->Fields, record.Fields, wallColumn))) {
      ++(isHeader ? sifted.Headers : sifted.Repeats);
      if (sifted.FirstRepeat == 0) sifted.FirstRepeat = record.Line;
      continue;
    }
    const std::string where = path + " line " + std::to_string(record.Line);
    if (const std::string why = Strangeness(record, columns.size(), experiment); !why.empty()) {
      throw EFolderRefused(where + " is no row of this experiment (" + why + "): take that line out (its run is "
                           "then run again), or move runs.csv away to run every run again");
    }
    if (first != byRun.end()) {
      throw EFolderRefused(where + " holds run " + record.Fields[0] + " again (line " +
                           std::to_string(first->second->Line) +
                           " holds it too) with other outcomes: take out the line that should not count");
    }
    byRun.emplace(run, &record);
    sifted.Kept.push_back(&record);
  }
  return sifted;
}

}  // namespace

TRunRows::TRunRows(const std::string& path, const std::string& summaryHeader, const TExperiment& experiment)
    : FPath(path) {
  const std::string header = Header(summaryHeader);
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file of an earlier version, before the summary had some of its
  // columns: given them once, empty, and kept as it was beside.
  if (const auto widened = Widened(text, ReadCsvRecords(header).front())) {
    const std::string kept = KeepAside(path, text);
    TOutputFile out(path, StandardOutputStream());
    out.Stream() << *widened;
    out.Finish();
    out.Publish();
    text = *widened;
    FRepair = "gave " + path + " the columns of this quarnel-batch's summary that its rows lacked, empty in them; " +
              "the file as it was is " + kept;
  }
  const std::vector<TCsvRecord> records = ReadCsvRecordsAt(text);
  // A row torn by a power cut or a full disk goes; its run is run again.
  // Its write was one row: what runs on over lines is a quote that never
  // closes, not that.
  const std::size_t whole = records.empty() ? 0 : records.back().End;
  const std::string_view rest = std::string_view(text).substr(whole);
  if (rest.find('\n') != std::string_view::npos) {
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(whole), '\n') + 1;
    throw EFolderRefused(path + " line " + std::to_string(line) +
                         " opens a quoted field that no later line closes: take the lines from there to the end out "
                         "(their runs are then run again), or move runs.csv away to run every run again");
  }
  if (records.empty() ? !std::string_view(header).starts_with(rest) : !text.starts_with(header)) {
    throw EFolderRefused(path + " holds the rows of another program or version: its first line differs; move it "
                                "away, or give the experiment another folder");
  }
  const TSifted sifted = records.empty() ? TSifted{} : Sift(path, text, records, header, experiment);
  const TRecord& columns = records.empty() ? TRecord{} : records[0].Fields;
  const auto status = static_cast<std::size_t>(std::ranges::find(columns, "exit_status") - columns.begin());
  for (const TCsvRecord* record : sifted.Kept) {
    FDone.insert(RunNumber(record->Fields[0]));
    if (status < columns.size() && record->Fields[status] != "0") FFailed.insert(RunNumber(record->Fields[0]));
  }
  const bool repaired = sifted.Headers + sifted.Repeats > 0;
  if (repaired) {
    // Written anew whole, in place of the old file: this sweep alone has
    // the folder.
    TOutputFile out(path, StandardOutputStream());
    out.Stream() << header;
    for (const TCsvRecord* record : sifted.Kept) out.Stream() << Bytes(text, *record);
    out.Finish();
    out.Publish();
    const std::string lines =
        sifted.Headers == 0   ? Counted(sifted.Repeats, "row")
        : sifted.Repeats == 0 ? Counted(sifted.Headers, "header line")
                              : Counted(sifted.Headers, "header line") + " and " + Counted(sifted.Repeats, "row");
    FRepair += (FRepair.empty() ? "" : "; ") + std::string("took out of ") + path + " " + lines + " (repeats of earlier lines, from line " +
              std::to_string(sifted.FirstRepeat) + " on), as two sweeps at once left them";
  }
  FDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (FDescriptor < 0) throw EOutputError(path, std::strerror(errno), errno);
  if (!repaired && whole < text.size()) {
    if (::ftruncate(FDescriptor, static_cast<off_t>(whole)) != 0) throw EOutputError(path, std::strerror(errno), errno);
  }
  if (records.empty()) WriteSynced(FDescriptor, header, path);
}

TRunRows::~TRunRows() {
  if (FDescriptor >= 0) ::close(FDescriptor);
}

void TRunRows::Append(std::int64_t run, std::int64_t point, std::int32_t repetition, std::string_view summaryRow,
                      int status, const std::string& command) {
  while (!summaryRow.empty() && (summaryRow.back() == '\n' || summaryRow.back() == '\r')) summaryRow.remove_suffix(1);
  const std::string row = std::to_string(run) + "," + std::to_string(point) + "," + std::to_string(repetition) + "," +
                          std::string(summaryRow) + "," + CsvField(command) + "\n";
  WriteSynced(FDescriptor, row, FPath);
  FDone.insert(run);
  if (status != 0) FFailed.insert(run);
}

void WriteSynced(int descriptor, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw EOutputError(path, std::strerror(errno), errno);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::fdatasync(descriptor) != 0) throw EOutputError(path, std::strerror(errno), errno);
}

std::int64_t RowFileRun(const std::string& name) {
  if (!name.ends_with(".csv") || name.size() == 4 || name.find_first_not_of("0123456789") != name.size() - 4) {
    return -1;
  }
  return RunNumber(name.substr(0, name.size() - 4));
}

std::int64_t RunNumber(const std::string& text) {
  std::int64_t run = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), run);
  const bool whole = !text.empty() && text[0] != '-' && error == std::errc() && end == text.data() + text.size();
  return whole ? run : -1;
}

// Within single quotes a shell takes each character literally but the quote itself, which
// therefore closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
// An empty word becomes '', or it would vanish from the command line.
std::string ShellQuoted(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789-_.,:/=+@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace quarnel::sweep
