#include "batch/csv_records.h"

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
    if (!quoted && closed && !ends) record.WellFormed = false;
    closed = false;
    if (quoted) {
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
      record = TCsvRecord{{}, i + 1, i + 1, line};
    } else if (c != '\r') {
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

}  // namespace quarnel::sweep
