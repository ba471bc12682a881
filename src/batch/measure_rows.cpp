/*
 * Writes a run's measures as CSV, one row per chosen step. Start and Step pass each state through
 * Follow, which feeds a sliding window of extents and the tip history; Row then measures the state
 * and adds the velocities drawn from that history. Follow has to come before Row, which reads both
 * ends of the window.
 */
#include "batch/measure_rows.h"

#include <charconv>

#include "model/crystal_measures.h"

namespace quarnel::batch {

namespace {

std::string Number(double value) {
  char text[32];
  // to_chars adds no terminating zero, so the end it returns bounds the text.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

std::vector<std::string> MeasureTexts(const TCrystalMeasures& measures) {
  std::vector<std::string> texts;
  for (const TMeasureValue& value : MeasureValues(measures)) {
    if (const auto* count = std::get_if<std::int64_t>(&value)) texts.push_back(std::to_string(*count));
    // An undefined real still adds an empty text, so the later values keep their columns.
    if (const auto* real = std::get_if<std::optional<double>>(&value)) texts.push_back(*real ? Number(**real) : "");
    if (const auto* flag = std::get_if<bool>(&value)) texts.push_back(*flag ? "1" : "0");
  }
  return texts;
}

TMeasureRows::TMeasureRows(std::ostream& out, std::int32_t every) : FOut(out), FEvery(every) {}

std::string TMeasureRows::Header() {
  std::string header = "step";
  for (const char* name : MeasureNames) header += std::string(",") + name;
  return header + ",growth_velocity";
}

void TMeasureRows::Start(const TSimulation& simulation) {
  FOut << Header() << '\n';
  Follow(simulation);
  Row(simulation);
}

void TMeasureRows::Step(const TSimulation& simulation) {
  Follow(simulation);
  if (simulation.StepCount % FEvery == 0) Row(simulation);
}

void TMeasureRows::Stop(const TSimulation& simulation) {
  // Follow is not called here, as Step is to have taken this state in already. With FEvery 5 and a
  // stop at step 12, the last row was step 10, so 12 gets one.
  if (FLastRowStep != simulation.StepCount) Row(simulation);
}

void TMeasureRows::Follow(const TSimulation& simulation) {
  FExtents.emplace_back(simulation.StepCount, CrystalExtent(simulation));
  // Over the same steps as the tip velocity.
  if (FExtents.size() > TipVelocitySteps + 1) FExtents.pop_front();
  FTips.Follow(simulation.StepCount, TipReachOf(simulation));
}

void TMeasureRows::Row(const TSimulation& simulation) {
  FLastRowStep = simulation.StepCount;
  FOut << simulation.StepCount;
  TCrystalMeasures measures = MeasureCrystal(simulation);
  measures.TipVelocity = FTips.Velocity();
  for (const std::string& text : MeasureTexts(measures)) FOut << ',' << text;
  FOut << ',';
  const auto& [firstStep, firstExtent] = FExtents.front();
  const auto& [lastStep, lastExtent] = FExtents.back();
  // Left empty while the window holds one step, as in Start's row, or when either extent is
  // undefined. Extents of 41 at step 20 and 46 at step 30 give 0.5.
  if (lastStep > firstStep && firstExtent && lastExtent) FOut << Number((*lastExtent - *firstExtent) / (lastStep - firstStep));
  FOut << '\n';
}

}  // namespace quarnel::batch
