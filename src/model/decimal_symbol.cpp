/*
 * Judges a text as a decimal symbol by three tests in turn, one whole UTF-8 character, no part of
 * a number, no control character, and words the refusal for the first that fails.
 */
#include "model/decimal_symbol.h"

#include <cstddef>

#include "model/escaped_text.h"

namespace quarnel {

bool IsOneCharacter(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) length = 1;
  else if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  // A continuation byte or one from 0xF8 up in the lead leaves length at 0; a character cut short,
  // or followed by more, differs in size.
  if (length == 0 || text.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

bool IsPartOfNumbers(std::string_view symbol) {
  return symbol.size() == 1 && std::string_view("0123456789+-eE \t\n\v\f\r").find(symbol[0]) != std::string_view::npos;
}

std::string DecimalSymbolRefusal(std::string_view symbol) {
  const std::string quoted = QuotedText(symbol);
  // This test comes first because it turns away the empty text, which has no symbol[0] to read
  // below.
  if (!IsOneCharacter(symbol)) return "wants one character, not " + quoted;
  if (IsPartOfNumbers(symbol)) return "cannot be a digit, a sign, a blank or an exponent letter: " + quoted;
  // A control character would end a state file's line, or hide in it.
  if (const auto code = static_cast<unsigned char>(symbol[0]); code < 0x20 || code == 0x7F) {
    return "cannot be a control character";
  }
  return {};
}

}  // namespace quarnel
