#include "model/escaped_text.h"

namespace quarnel {

std::string EscapedText(std::string_view text) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += hexDigits[byte >> 4];
      escaped += hexDigits[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string QuotedText(std::string_view text) { return "'" + EscapedText(text) + "'"; }

}  // namespace quarnel
