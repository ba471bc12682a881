/*
 * Records finished runs in an append-only CSV file, with two text helpers beside it. The
 * constructor reads the file and collects its run numbers in FDone; Append writes a row through
 * WriteAll and only then adds the run there, so FDone never runs ahead of the file. ReadCsvRecords
 * and ShellQuoted share no state with the class.
 */
#include "batch/sweep_rows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "batch/csv_field.h"
#include "files/output_file.h"

namespace quarnel::sweep {

namespace {

std::string Header(const std::string& summaryHeader) { return "run,point,repetition," + summaryHeader + ",command\n"; }

// A write may take only part of the bytes or be interrupted by a signal, so the loop goes on with
// the rest. The sync comes before the return, so a caller can count the row as kept.
void WriteAll(int descriptor, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw EOutputError(path, std::strerror(errno), errno);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::fdatasync(descriptor) != 0) throw EOutputError(path, std::strerror(errno), errno);
}

}  // namespace

TRunRows::TRunRows(const std::string& path, const std::string& summaryHeader) : FPath(path) {
  const std::string header = Header(summaryHeader);
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  FDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (FDescriptor < 0) throw EOutputError(path, std::strerror(errno), errno);
  if (text.empty()) {
    WriteAll(FDescriptor, header, path);
    return;
  }
  if (!text.starts_with(header)) {
    ::close(FDescriptor);
    throw std::runtime_error(path + " holds the rows of another program or version: its first line differs");
  }
  // A row torn by a power cut goes; its run is run again.
  const std::size_t whole = text.rfind('\n') + 1;
  // The header ends with a line break, so after the check above whole is at least header.size().
  // Where "4,1" follows the last complete row, just those three characters are cut.
  if (whole < text.size()) {
    if (::ftruncate(FDescriptor, static_cast<off_t>(whole)) != 0) throw EOutputError(path, std::strerror(errno), errno);
    text.resize(whole);
  }
  std::istringstream rows(text.substr(header.size()));
  for (std::string row; std::getline(rows, row);) {
    // from_chars leaves run as it is where a line starts with no number, so -1 stays and nothing
    // is recorded.
    std::int64_t run = -1;
    std::from_chars(row.data(), row.data() + row.size(), run);
    if (run >= 0) FDone.insert(run);
  }
}

TRunRows::~TRunRows() {
  if (FDescriptor >= 0) ::close(FDescriptor);
}

void TRunRows::Append(std::int64_t run, std::int64_t point, std::int32_t repetition, std::string_view summaryRow,
                      const std::string& command) {
  while (!summaryRow.empty() && (summaryRow.back() == '\n' || summaryRow.back() == '\r')) summaryRow.remove_suffix(1);
  const std::string row = std::to_string(run) + "," + std::to_string(point) + "," + std::to_string(repetition) + "," +
                          std::string(summaryRow) + "," + CsvField(command) + "\n";
  WriteAll(FDescriptor, row, FPath);
  FDone.insert(run);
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

// RFC 4180 records; a quoted field may hold commas, quotes and line breaks.
std::vector<TRecord> ReadCsvRecords(const std::string& text) {
  std::vector<TRecord> records;
  TRecord record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      // Only a line break outside quotes ends a record, so a last line without one is left out.
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  return records;
}

}  // namespace quarnel::sweep
