#pragma once
// A CSV file read as a table whose columns are found by their names, so
// that a reader does not depend on where a writer puts them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/csv_records.h"

namespace quarnel::sweep {

class TCsvTable {
 public:
  // text: the file's bytes; rows with another number of fields than the
  // header are left out.
  explicit TCsvTable(const std::string& text);

  const TRecord& Header() const { return FHeader; }
  const std::vector<TRecord>& Rows() const { return FRows; }
  std::optional<std::size_t> Column(const std::string& name) const;
  // The row's field in that column; empty where there is no such column.
  const std::string& Field(const TRecord& row, const std::string& name) const;

 private:
  TRecord FHeader;
  std::vector<TRecord> FRows;
};

// A file's bytes; empty where it cannot be read (there is none yet, a
// folder stands in its place).
std::string FileText(const std::filesystem::path& path);

// A field's number: all of its text, finite; nothing for an empty field
// or a text.
std::optional<double> CsvNumber(const std::string& text);

}  // namespace quarnel::sweep
