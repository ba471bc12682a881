/*
 * Splits CSV text into records in one pass and, on top of that, gives a text the columns of a
 * wider header. Widened lets ColumnsAmong match the two headers, then rewrites a record field by
 * field where its field count fits, or copies its bytes by the positions kept with it.
 */
#include "batch/csv_records.h"

#include <span>

#include "batch/csv_field.h"

namespace quarnel::sweep {

std::vector<TCsvRecord> ReadCsvRecordsAt(const std::string& text) {
  std::vector<TCsvRecord> records;
  TCsvRecord record;
  std::string field;
  bool quoted = false;
  // Where a field starts, and where it may end: where a quote may stand.
  bool fieldStart = true, closed = false;
  std::int64_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    const bool ends = c == ',' || c == '\n' || c == '\r';
    // Only a comma or a line break may follow a closing quote: "ab"c is marked, but still read as
    // abc.
    if (!quoted && closed && !ends) record.WellFormed = false;
    closed = false;
    if (quoted) {
      // The second quote of a pair is skipped, so the pair adds one quote and the field stays
      // quoted.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
        closed = true;
      } else {
        field += c;
      }
    } else if (c == '"') {
      if (!fieldStart) record.WellFormed = false;
      quoted = true;
    } else if (c == ',') {
      record.Fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\n') {
      record.Fields.push_back(std::move(field));
      field.clear();
      record.End = i + 1;
      records.push_back(std::move(record));
      // The line count has already passed this break and those inside quotes, so it is the new
      // record's first line.
      record = TCsvRecord{{}, i + 1, i + 1, line};
    } else if (c != '\r') {
      // A carriage return outside quotes is dropped, so CRLF ends a record just as LF does.
      field += c;
    }
    fieldStart = !quoted && (c == ',' || c == '\n');
  }
  return records;
}

std::vector<TRecord> ReadCsvRecords(const std::string& text) {
  std::vector<TRecord> records;
  for (TCsvRecord& record : ReadCsvRecordsAt(text)) records.push_back(std::move(record.Fields));
  return records;
}

std::optional<std::vector<std::optional<std::size_t>>> ColumnsAmong(const TRecord& own, const TRecord& header) {
  std::vector<std::optional<std::size_t>> from;
  std::size_t next = 0;
  for (const std::string& column : header) {
    // For own a,c and header a,b,c this gives 0, nothing, 1.
    if (next < own.size() && own[next] == column) from.emplace_back(next++);
    else from.emplace_back();
  }
  // A column left over is one that header lacks or has in another place.
  if (next != own.size()) return std::nullopt;
  return from;
}

std::optional<std::string> Widened(const std::string& text, const TRecord& header) {
  const std::vector<TCsvRecord> records = ReadCsvRecordsAt(text);
  if (records.empty() || records[0].Fields == header) return std::nullopt;
  const TRecord& own = records[0].Fields;
  const auto among = ColumnsAmong(own, header);
  if (!among) return std::nullopt;
  const std::vector<std::optional<std::size_t>>& from = *among;
  std::string widened;
  for (std::size_t k = 0; k < header.size(); ++k) widened += (k > 0 ? "," : "") + CsvField(header[k]);
  widened += '\n';
  for (const TCsvRecord& record : std::span(records).subspan(1)) {
    if (record.Fields.size() != own.size()) {
      widened.append(text, record.Begin, record.End - record.Begin);
      continue;
    }
    for (std::size_t k = 0; k < from.size(); ++k) {
      if (k > 0) widened += ',';
      if (from[k]) widened += CsvField(record.Fields[*from[k]]);
    }
    widened += '\n';
  }
  // The unfinished tail is kept byte for byte; it is empty when the text ends with a record's line
  // break.
  return widened + text.substr(records.back().End);
}

}  // namespace quarnel::sweep
