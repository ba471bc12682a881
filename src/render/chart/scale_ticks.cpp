#include "render/chart/scale_ticks.h"

#include <algorithm>
#include <cmath>
#include <clocale>
#include <cstdio>

namespace quarnel {

namespace {

constexpr int MaxMinTicks = 1000;
// More ticks than this means the range is too narrow for its magnitude to be
// resolved in doubles; such a scale gets no ticks at all.
constexpr double MaxTickCount = 100000.0;
constexpr int MaxDecimals = 15;
// Slack for quotients like 0.3 / 0.1 that miss a whole number by an ulp.
constexpr double Slack = 1e-9;

double Pow10(int e) { return std::pow(10.0, e); }

// k × mant × 10^exp, dividing for negative exponents: 10^-e itself is not
// exact in binary, but the quotient of two exact values is rounded once.
double TickValue(double k, int mant, int exp) {
  const double m = k * mant;
  return exp >= 0 ? m * Pow10(exp) : m / Pow10(-exp);
}

struct RoundStep {
  int mant = 0;
  int exp = 0;
  double value = 0.0;
};

// The largest 1, 2 or 5 × 10^k that fits at least minTicks times into width.
RoundStep ChooseStep(double width, int minTicks) {
  const double limit = width / minTicks * (1.0 + Slack);
  // log10 may be an ulp off; starting one decade higher covers that.
  int exp = static_cast<int>(std::floor(std::log10(width / minTicks))) + 1;
  for (int decade = 0; decade < 4; ++decade, --exp) {
    for (int mant : {5, 2, 1}) {
      const double value = TickValue(1.0, mant, exp);
      if (value <= limit) return {mant, exp, value};
    }
  }
  return {};
}

// floor(log10(width)), exact at powers of ten.
int Decade(double width) {
  int j = static_cast<int>(std::floor(std::log10(width)));
  if (TickValue(1.0, 1, j) > width) --j;
  if (TickValue(1.0, 1, j + 1) <= width) ++j;
  return j;
}

// The multiples of `step` in [lo, hi]: the first index and how many, or
// false when there are too many to draw.
bool IndexRange(double lo, double hi, double step, double& first, int& count) {
  first = std::ceil(lo / step - Slack);
  const double n = std::floor(hi / step + Slack) - first + 1.0;
  if (!std::isfinite(n) || n < 0.0 || n > MaxTickCount) return false;
  count = static_cast<int>(n);
  return true;
}

}  // namespace

TScaleTicks ComputeScaleTicks(double low, double high, int minTicks, bool shortTicks,
                              int decPlaces) {
  TScaleTicks ticks;
  const double lo = std::min(low, high);
  const double hi = std::max(low, high);
  const double width = hi - lo;
  // Below ~1e-290 the powers of ten run into the denormals.
  if (!std::isfinite(width) || !(width > 1e-290)) return ticks;
  minTicks = std::clamp(minTicks, 1, MaxMinTicks);

  const RoundStep step = ChooseStep(width, minTicks);
  if (step.value <= 0.0) return ticks;

  // Indices are counted, not stepped: far from zero, index + 1 may round
  // back to the index itself.
  double first = 0.0;
  int count = 0;
  if (!IndexRange(lo, hi, step.value, first, count)) return ticks;
  ticks.step = step.value;
  for (int i = 0; i < count; ++i) ticks.labelled.push_back(TickValue(first + i, step.mant, step.exp));

  if (decPlaces >= 0) {
    ticks.decimals = std::min(decPlaces, MaxDecimals);
  } else {
    // Two significant decimals below the range's leading digit, but never
    // fewer than the step itself needs to tell its labels apart.
    const int fromWidth = std::max(0, 2 - Decade(width));
    const int fromStep = std::max(0, -step.exp);
    ticks.decimals = std::min(std::max(fromWidth, fromStep), MaxDecimals);
  }

  if (shortTicks) {
    // Fifths of a 1 or 5 step, quarters of a 2 step: all again round values.
    const int perStep = step.mant == 2 ? 4 : 5;
    const int shortMant = step.mant == 1 ? 2 : step.mant == 2 ? 5 : 1;
    const int shortExp = step.mant == 5 ? step.exp : step.exp - 1;
    const double shortStep = TickValue(1.0, shortMant, shortExp);
    if (IndexRange(lo, hi, shortStep, first, count)) {
      ticks.shortStep = shortStep;
      for (int i = 0; i < count; ++i) {
        const double j = first + i;
        if (std::fmod(j, perStep) != 0.0) ticks.shortTicks.push_back(TickValue(j, shortMant, shortExp));
      }
    }
  }
  return ticks;
}

std::string TickLabelText(double value, int decimals) {
  decimals = std::clamp(decimals, 0, MaxDecimals);
  char text[400];
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) {
    // Fixed notation would run to hundreds of digits.
    std::snprintf(text, sizeof text, "%.6g", value);
  } else {
    // A tick that is zero up to rounding must not read "-0".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  }
  // printf writes the C locale's decimal point, which a program may have set.
  const std::string label = text;
  const std::string point = std::localeconv()->decimal_point;
  const std::size_t at = point == "." || point.empty() ? std::string::npos : label.find(point);
  return at == std::string::npos ? label : label.substr(0, at) + "." + label.substr(at + point.size());
}

}  // namespace quarnel
