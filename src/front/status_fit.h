#pragma once
// The status line has one line of a fixed width beside the pace box. A text
// too wide for it is cut, never wrapped or run under the box: what the run
// does gives way first, at a blank, so the seed, the solid cells and the
// cell under the mouse stay in view; should they not fit either, the end
// gives way. "…" marks a cut.
#include <functional>
#include <string>

namespace quarnel {

// measure: the width of a text as the front end draws it.
std::string FittedStatusText(const std::string& text, int width, const std::function<int(const std::string&)>& measure);

}  // namespace quarnel
