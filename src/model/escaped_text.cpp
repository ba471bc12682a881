/*
 * Copies a text byte by byte through one shared loop, whose flag decides whether a backslash is
 * doubled.
 */
#include "model/escaped_text.h"

namespace quarnel {

namespace {

std::string Escaped(std::string_view text, bool backslashToo) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters,
    // breaking up UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' && backslashToo) {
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

}  // namespace

std::string EscapedText(std::string_view text) { return Escaped(text, true); }

std::string QuotedText(std::string_view text) { return "'" + Escaped(text, false) + "'"; }

}  // namespace quarnel
