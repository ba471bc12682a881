#pragma once
// A CSV field that stays one field (RFC 4180): quoted, with its quotes
// doubled, where it holds a comma, a quote or a line break.
#include <string>

namespace quarnel {

inline std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

}  // namespace quarnel
