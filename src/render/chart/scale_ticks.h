#pragma once
// Where the ticks of a linear scale stand and how their labels read.
// Pure arithmetic, free of Qt, so the choice of round values can be checked
// on its own and the page draws the same scales.
#include <string>
#include <vector>

namespace quarnel {

struct TScaleTicks {
  // Distance of the labelled ticks: 1, 2 or 5 times a power of ten; 0 when
  // the range is too degenerate to carry ticks.
  double step = 0.0;
  // Distance of the short ticks; 0 when there are none.
  double shortStep = 0.0;
  // Decimals of the labels.
  int decimals = 0;
  // Values of the labelled ticks, ascending, all inside the range.
  std::vector<double> labelled;
  // Values of the short ticks between them, ascending; the places of the
  // labelled ticks are left out.
  std::vector<double> shortTicks;
};

// Ticks for the range between `low` and `high` (either order). `decPlaces`
// below 0 lets the width of the range choose the decimals.
TScaleTicks ComputeScaleTicks(double low, double high, int minTicks, bool shortTicks,
                              int decPlaces);

// The text of a tick label with the given number of decimals, with "." for
// the decimal symbol.
std::string TickLabelText(double value, int decimals);

}  // namespace quarnel
