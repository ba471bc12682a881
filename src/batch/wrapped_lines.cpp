/*
 * Fills each line word by word and starts a new one where a space and the next word would pass the
 * width.
 */
#include "batch/wrapped_lines.h"

#include <utility>

namespace quarnel::batch {

std::vector<std::string> WrappedLines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, {}));
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  // An empty text still gives one line, an empty one.
  lines.push_back(line);
  return lines;
}

}  // namespace quarnel::batch
