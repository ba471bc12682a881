/*
 * Breaks help texts into lines at spaces and lays them out as paragraphs or as two-column option
 * entries. Both layouts go through the same greedy wrapping and differ in the width they give it
 * and in what they put before each line.
 */
#include "batch/wrapped_lines.h"

#include <utility>

namespace quarnel::batch {

namespace {

constexpr std::size_t HelpColumn = 26;
constexpr std::size_t LineWidth = 79;
// Paragraphs stay clear of the right margin that the options' help reaches.
constexpr std::size_t ParagraphWidth = 76;

}  // namespace

// For width 10, "alpha beta gamma" gives "alpha beta" (5 + 1 + 4 = 10 still fits) and "gamma". The
// last line is added even when empty, so the result has at least one line.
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
  lines.push_back(line);
  return lines;
}

std::string HelpParagraph(const std::string& text) {
  std::string paragraph;
  for (const std::string& line : WrappedLines(text, ParagraphWidth)) paragraph += line + "\n";
  return paragraph;
}

std::string OptionEntry(std::string_view name, std::string_view value, std::string_view help) {
  std::string entry;
  std::string line = "  " + std::string(name);
  if (!value.empty()) line += " " + std::string(value);
  // At 26 characters the name would touch the help, so 25 is the longest that shares its line.
  if (line.size() >= HelpColumn) {
    entry += line + "\n";
    line.clear();
  }
  // The help has 79 - 26 = 53 characters a line. An empty help still gives one line, without which
  // a short name would not be written. Once cleared, the line is padded from nothing, which
  // indents the lines that follow.
  for (const std::string& helpLine : WrappedLines(std::string(help), LineWidth - HelpColumn)) {
    line.resize(HelpColumn, ' ');
    entry += line + helpLine + "\n";
    line.clear();
  }
  return entry;
}

}  // namespace quarnel::batch
