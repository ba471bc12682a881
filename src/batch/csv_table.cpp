/*
 * Reads CSV text into a header and rows whose fields are looked up by column name, with helpers
 * that read a whole file and convert a field.
 */
#include "batch/csv_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace quarnel::sweep {

namespace {

// Lives as long as the program, so Field can return a reference to it.
const std::string NoField;

}  // namespace

TCsvTable::TCsvTable(const std::string& text) {
  std::vector<TRecord> records = ReadCsvRecords(text);
  if (records.empty()) return;
  FHeader = std::move(records[0]);
  for (std::size_t r = 1; r < records.size(); ++r) {
    // The equal length lets Field index a row by a header position without a bounds check.
    if (records[r].size() == FHeader.size()) FRows.push_back(std::move(records[r]));
  }
}

std::optional<std::size_t> TCsvTable::Column(const std::string& name) const {
  const auto at = std::ranges::find(FHeader, name);
  if (at == FHeader.end()) return std::nullopt;
  return static_cast<std::size_t>(at - FHeader.begin());
}

const std::string& TCsvTable::Field(const TRecord& row, const std::string& name) const {
  const std::optional<std::size_t> column = Column(name);
  return column ? row[*column] : NoField;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  // Opening a folder can succeed on some platforms, so the stream's state alone does not settle
  // it.
  if (!in || !std::filesystem::is_regular_file(path, error)) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<double> CsvNumber(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so 12ab is refused by its end; inf and
  // nan do parse, and isfinite refuses them.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace quarnel::sweep
