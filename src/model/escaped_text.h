#pragma once
// A text with every byte in sight, on one line: the backslash as "\\",
// control characters and DEL as "\x09", everything else as it is. State
// files keep their texts so, and every message that quotes a user's text
// shows it so: a NUL cannot cut the message short where it travels as a C
// string (to the page's box), nor a line break split its line.
#include <string>
#include <string_view>

namespace quarnel {

std::string EscapedText(std::string_view text);

// A user's text as a message quotes it, escaped, between single quotes:
// '0.1\x00'.
std::string QuotedText(std::string_view text);

}  // namespace quarnel
