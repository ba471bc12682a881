#pragma once
// Text put into HTML, as an element's content or an attribute's value.
#include <string>
#include <string_view>

namespace quarnel {

// With &, <, > and " written as entities.
std::string HtmlEscaped(std::string_view text);

}  // namespace quarnel
