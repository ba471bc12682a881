#pragma once
// Where a scale's labels stand along its axis, and which of them are drawn:
// the window's chart, --chart-png and the page measure their labels with
// their own fonts and place them by this one rule.
#include <cstddef>
#include <vector>

namespace quarnel {

struct TTickLabel {
  int At;         // the long tick's pixel along the axis
  int TextWidth;  // the label's width as the font measures it
};

struct TPlacedLabel {
  std::size_t Index;  // into the labels given
  int Low;            // the label's extent along the axis
  int High;
};

// A horizontal scale's labels are centred on their ticks by their width,
// a vertical scale's by the digits' cap height. A label that would run into
// the last one drawn, closer than LabelSpacing, is left out.
std::vector<TPlacedLabel> PlaceLabels(bool horizontal, const std::vector<TTickLabel>& labels, int capHeight);

}  // namespace quarnel
