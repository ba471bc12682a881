/*
 * Shortens a status line until the caller's measure says it fits. FittedStatusText first cuts
 * words off the part before the first separator and keeps the rest whole; if that fails, it keeps
 * one word of that part and cuts from the end of the line.
 */
#include "front/status_fit.h"

#include "front/status_text.h"

namespace quarnel {

namespace {

constexpr std::string_view Ellipsis = "…";

// The longest cut of text after one of its words that fits with "…" and
// the rest behind it; empty when none does.
std::string CutToFit(const std::string& text, const std::string& rest, int width,
                     const std::function<int(const std::string&)>& measure) {
  std::size_t blank = text.rfind(' ');
  while (blank != std::string::npos) {
    const std::size_t wordEnd = text.find_last_not_of(' ', blank);
    if (wordEnd == std::string::npos) break;
    std::string candidate = text.substr(0, wordEnd + 1) + std::string(Ellipsis) + rest;
    if (measure(candidate) <= width) return candidate;
    // Each round drops one more word; cutting at blanks alone never splits a multi-byte character.
    blank = text.rfind(' ', wordEnd);
  }
  return {};
}

}  // namespace

std::string FittedStatusText(const std::string& text, int width, const std::function<int(const std::string&)>& measure) {
  if (measure(text) <= width) return text;
  std::string shortest = text;
  if (const std::size_t separator = text.find(StatusSeparator); separator != std::string::npos) {
    const std::string head = text.substr(0, separator);
    const std::string tail = text.substr(separator);
    if (std::string cut = CutToFit(head, tail, width, measure); !cut.empty()) return cut;
    const std::size_t firstBlank = head.find(' ');
    if (firstBlank != std::string::npos) shortest = head.substr(0, firstBlank) + std::string(Ellipsis) + tail;
  }
  std::string cut = CutToFit(shortest, {}, width, measure);
  // The bare mark is returned unmeasured, so it can be wider than width.
  return cut.empty() ? std::string(Ellipsis) : cut;
}

}  // namespace quarnel
