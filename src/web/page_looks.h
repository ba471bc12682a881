#pragma once
// What the page draws as the front layer lays it out, in the values a
// canvas takes.
#include <cstdint>
#include <string>

namespace quarnel {

// "#rrggbb".
std::string CssColour(std::uint32_t rgb);

}  // namespace quarnel
