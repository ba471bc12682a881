/*
 * Samples a run's measures at each look and keeps them as formatted rows for the table and as raw
 * values for the plot. Look appends to the history, Points extracts one measure from it, and Range
 * finds the axes for those points. The history holds one set-up at a time, with steps strictly
 * rising, and Range relies on that order.
 */
#include "front/measures_view.h"

#include <algorithm>
#include <cstdio>
#include <variant>

namespace quarnel {

namespace {

// A flag plots as 1 or 0; an undefined real stays empty, so that Points can leave it out.
std::optional<double> AsNumber(const TMeasureValue& value) {
  if (const auto* count = std::get_if<std::int64_t>(&value)) return static_cast<double>(*count);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
  return std::get<std::optional<double>>(value);
}

std::string Shown(const TMeasureValue& value) {
  if (const auto* count = std::get_if<std::int64_t>(&value)) return std::to_string(*count);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "yes" : "no";
  const std::optional<double> real = std::get<std::optional<double>>(value);
  if (!real) return "\u2013";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", *real);
  return text;
}

}  // namespace

bool TMeasuresView::Look(const TSession& session) {
  if (!session.LatticeExists()) return false;
  const TSimulation& simulation = session.Simulation();
  const std::pair<std::uint64_t, std::int32_t> now{session.SetupSeed(), simulation.StepCount};
  if (FSeen == now) return false;
  // The same seed at a lower step also means another run: after a look at step 120, one at step 0
  // clears the plot and the tip history.
  if (FSeen && (FSeen->first != now.first || FSeen->second > now.second)) {
    FHistory.clear();
    FTips = {};
  }
  FSeen = now;
  TCrystalMeasures measures = MeasureCrystal(simulation);
  FTips.Follow(simulation.StepCount, {measures.TipReach, measures.TouchesEdge});
  // The velocity needs this look's reach followed first, and must be filled in before
  // MeasureValues copies the measures out.
  measures.TipVelocity = FTips.Velocity();
  const auto values = MeasureValues(measures);
  FHistory.emplace_back(simulation.StepCount, values);
  FRows.clear();
  for (std::size_t i = 0; i < values.size(); ++i) FRows.push_back({MeasureNames[i], Shown(values[i])});
  return true;
}

std::vector<std::pair<double, double>> TMeasuresView::Points(std::size_t index) const {
  std::vector<std::pair<double, double>> points;
  for (const auto& [step, values] : FHistory) {
    // Tests whether there is a value, not the value itself, so a measure of 0 is kept. The index
    // must be below the number of MeasureNames.
    if (const auto value = AsNumber(values[index])) points.emplace_back(step, *value);
  }
  return points;
}

TPlotRange TMeasuresView::Range(const std::vector<std::pair<double, double>>& points) {
  if (points.empty()) return {0, 1, 0, 1};
  // Takes the step range from the first and last points, which therefore have to be in step order.
  TPlotRange range{points.front().first, points.back().first, points.front().second, points.front().second};
  for (const auto& [step, value] : points) {
    range.ValueLow = std::min(range.ValueLow, value);
    range.ValueHigh = std::max(range.ValueHigh, value);
  }
  // A single point would give a span of zero, by which the plot's layout divides.
  if (range.StepHigh == range.StepLow) range.StepHigh = range.StepLow + 1;
  // Values from 2 to 4 get a margin of 0.1 and show 1.9 to 4.1; a constant 3 shows 2.5 to 3.5.
  const double margin = range.ValueHigh > range.ValueLow ? (range.ValueHigh - range.ValueLow) / 20 : 0.5;
  range.ValueLow -= margin;
  range.ValueHigh += margin;
  return range;
}

}  // namespace quarnel
