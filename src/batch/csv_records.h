#pragma once
// CSV text read as RFC 4180 writes it (csv_field.h): a quoted field may
// hold commas, quotes and line breaks, so a record is not a line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarnel::sweep {

using TRecord = std::vector<std::string>;

// A record with where it stands in its text.
struct TCsvRecord {
  TRecord Fields;
  std::size_t Begin = 0;  // its first byte
  std::size_t End = 0;    // past the line break that ends it
  std::int64_t Line = 1;  // the line it starts on, from 1
  // As RFC 4180 has it: quotes only around a whole field, and doubled
  // within it. A quote elsewhere opens or closes a quoted part all the
  // same.
  bool WellFormed = true;
};

// The records that a line break outside quotes ends. What follows the last
// of them (from its End) is a record that none ends, as a torn write
// leaves it; it is not among them.
std::vector<TCsvRecord> ReadCsvRecordsAt(const std::string& text);

// Their fields alone.
std::vector<TRecord> ReadCsvRecords(const std::string& text);

// Where each column of header stands among own's, where own has some of
// them only, in their order: nullopt for a column it lacks. nullopt for an
// own with another column, or in another order.
std::optional<std::vector<std::optional<std::size_t>>> ColumnsAmong(const TRecord& own, const TRecord& header);

// text with the columns of header, where text's own header line has some
// of them only, in their order (a file of an earlier version, before
// columns were added): the fields of the columns it lacks empty. Records
// of another number of fields, and what follows the last record, stay as
// they are. nullopt for a text with the same header, or another one.
std::optional<std::string> Widened(const std::string& text, const TRecord& header);

}  // namespace quarnel::sweep
