#pragma once
// Texts with every byte in sight, on one line: control characters and DEL
// as "\x09", so that a NUL cannot cut a message short where it travels as
// a C string (to the page's box), nor a line break split its line.
#include <string>
#include <string_view>

namespace quarnel {

// As a state file keeps a text: the backslash doubled as well, so that
// the text reads back as it was.
std::string EscapedText(std::string_view text);

// A user's text as a message quotes it, between single quotes: what can be
// seen as it was typed, a backslash too, the rest escaped: '0.1\x00'.
std::string QuotedText(std::string_view text);

}  // namespace quarnel
