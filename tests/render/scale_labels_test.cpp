#include <gtest/gtest.h>

#include <vector>

#include "render/chart/chart_layout.h"
#include "render/chart/scale_labels.h"

namespace quarnel {
namespace {

std::vector<std::size_t> Drawn(bool horizontal, const std::vector<TTickLabel>& labels, int capHeight) {
  std::vector<std::size_t> drawn;
  for (const TPlacedLabel& label : PlaceLabels(horizontal, labels, capHeight)) drawn.push_back(label.Index);
  return drawn;
}

TEST(ScaleLabels, ALabelThatWouldRunIntoTheLastOneDrawnIsLeftOut) {
  // Horizontal: 30 pixels wide, centred on ticks 30 apart: each runs into
  // the one before, so every second one is drawn.
  EXPECT_EQ(Drawn(true, {{0, 30}, {30, 30}, {60, 30}, {90, 30}}, 8), (std::vector<std::size_t>{0, 2}));
  // LabelSpacing apart is far enough.
  EXPECT_EQ(Drawn(true, {{0, 10}, {10 + LabelSpacing, 10}}, 8), (std::vector<std::size_t>{0, 1}));
  // Vertical: the cap height counts, not the width; ticks run downwards.
  EXPECT_EQ(Drawn(false, {{100, 50}, {90, 50}, {80, 50}}, 8), (std::vector<std::size_t>{0, 2}));
}

TEST(ScaleLabels, HorizontalLabelsAreCentredByTheirWidthVerticalOnesByTheCapHeight) {
  const std::vector<TPlacedLabel> across = PlaceLabels(true, {{100, 21}}, 8);
  EXPECT_EQ(across[0].Low, 90);
  EXPECT_EQ(across[0].High, 111);
  const std::vector<TPlacedLabel> up = PlaceLabels(false, {{100, 21}}, 7);
  EXPECT_EQ(up[0].Low, 97);
  EXPECT_EQ(up[0].High, 104);
}

}  // namespace
}  // namespace quarnel
