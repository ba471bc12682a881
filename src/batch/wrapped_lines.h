#pragma once
// Help texts wrapped for a terminal, laid out alike in quarnel-batch's and
// quarnel-sweep's help.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::batch {

// Lines of at most width characters, broken between words; a word longer
// than that stands alone.
std::vector<std::string> WrappedLines(const std::string& text, std::size_t width);

// A paragraph of the help, each line ended, clear of the help's right
// margin.
std::string HelpParagraph(const std::string& text);

// An option's entry in the help: "  --name VALUE" (value empty for a
// switch), its help beside it in a column of its own; a name too long for
// its place stands on a line of its own.
std::string OptionEntry(std::string_view name, std::string_view value, std::string_view help);

}  // namespace quarnel::batch
