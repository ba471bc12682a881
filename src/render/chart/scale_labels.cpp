/*
 * Thins labels in one greedy pass, in the order given, comparing each with the last one kept.
 */
#include "render/chart/scale_labels.h"

#include "render/chart/chart_layout.h"

namespace quarnel {

std::vector<TPlacedLabel> PlaceLabels(bool horizontal, const std::vector<TTickLabel>& labels, int capHeight) {
  std::vector<TPlacedLabel> placed;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int size = horizontal ? labels[i].TextWidth : capHeight;
    const int low = labels[i].At - size / 2;
    const int high = low + size;
    // Both sides are tested because pixels may run either way; a gap of exactly LabelSpacing
    // passes.
    if (!placed.empty() && low < placed.back().High + LabelSpacing && high > placed.back().Low - LabelSpacing) {
      continue;
    }
    placed.push_back({i, low, high});
  }
  return placed;
}

}  // namespace quarnel
