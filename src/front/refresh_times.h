#pragma once
// How often a front end looks at the run to show what it does, the same in
// the window and the page. A look costs: the status line's is cheap, a
// measure of the crystal a third of a step at 101 x 101, so not at every
// step of a fast run.
namespace quarnel {

inline constexpr int StatusMilliseconds = 100;    // the status line
inline constexpr int MeasuresMilliseconds = 200;  // the measures view, while it is shown

}  // namespace quarnel
