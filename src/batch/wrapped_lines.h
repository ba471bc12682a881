#pragma once
// Help texts wrapped for a terminal.
#include <cstddef>
#include <string>
#include <vector>

namespace quarnel::batch {

// Lines of at most width characters, broken between words; a word longer
// than that stands alone.
std::vector<std::string> WrappedLines(const std::string& text, std::size_t width);

}  // namespace quarnel::batch
