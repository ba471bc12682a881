#pragma once
// What the window's and the page's About box say.
#include <string>

namespace quarnel {

// "Quarnel 0.9.0" and what the program is.
std::string AboutText();

}  // namespace quarnel
