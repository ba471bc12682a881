/*
 * Turns a run into one CSV row and writes the header that names its columns. A TGrowthWatch is
 * built on the set-up state and updated after each step; MeasureEndState joins what it gathered to
 * measures of the state reached, and SummaryRow prints that beside the inputs. SummaryHeader and
 * SummaryRow walk the same tables in the same order, so a column added to one needs its place in
 * the other.
 */
#include "batch/run_summary.h"

#include <charconv>
#include <cmath>

#include "batch/csv_field.h"
#include "batch/measure_rows.h"
#include "model/crystal_measures.h"
#include "model/number_text.h"
#include "model/totals.h"
#include "model/version.h"

namespace quarnel::batch {

namespace {

// The outcome's columns after the inputs'.
constexpr const char* OutcomeColumns =
    "steps_run,exit_status,message,solid_cells,potential_sum_hex,potential_sum,last_growth_step,perimeter,"
    "box_dimension,wall_seconds";
constexpr int SumDigits = 17;

// The measures that have had columns of their own among the outcome's; the
// others follow after them.
bool IsOutcomeColumn(std::string_view measure) {
  return measure == "solid_cells" || measure == "perimeter" || measure == "box_dimension";
}
constexpr int WallDecimals = 3;

std::string ColumnName(std::string_view option) {
  std::string name(option);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

// Fixed notation without a locale: 1.5 becomes 1.500, with a point whatever decimal symbol the run
// uses.
std::string Seconds(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, WallDecimals).ptr);
}

}  // namespace

TGrowthWatch::TGrowthWatch(const TSimulation& simulation) {
  const TTipReach reach = TipReachOf(simulation);
  FSolidCells = reach.SolidCells;
  FTips.Follow(simulation.StepCount, reach);
}

void TGrowthWatch::Update(const TSimulation& simulation) {
  const TTipReach reach = TipReachOf(simulation);
  // Compared before the count is overwritten, and with the previous step's count, not the highest
  // so far: a set-up count of 10 followed by 12, 11 and 12 marks steps 1 and 3 as growth.
  if (reach.SolidCells > FSolidCells) FLastGrowthStep = simulation.StepCount;
  FSolidCells = reach.SolidCells;
  FTips.Follow(simulation.StepCount, reach);
}

TEndState MeasureEndState(const TSimulation& simulation, const TGrowthWatch& growth) {
  const TLattice& lattice = simulation.Lattice();
  TCrystalMeasures measures = MeasureCrystal(simulation);
  // One state cannot show a speed, so the velocity comes from the watch's history of the tips.
  measures.TipVelocity = growth.TipVelocity();
  return {simulation.StepCount, SolidCells(lattice), PotentialSum(lattice), growth.LastGrowthStep(), measures};
}

void TRunOutcome::Fail(int exitStatus, const std::string& message) {
  if (ExitStatus == 0) ExitStatus = exitStatus;
  if (!Message.empty()) Message += "; ";
  Message += message;
}

std::string SummaryHeader() {
  std::string header;
  for (const TFieldInfo& field : Fields) header += ColumnName(field.Option) + ",";
  for (const TCheckBoxInfo& box : CheckBoxes) header += ColumnName(box.Option) + ",";
  header += "lattice,decimal_symbol,seed,steps,";
  header += OutcomeColumns;
  for (const char* name : MeasureNames) {
    if (!IsOutcomeColumn(name)) header += std::string(",") + name;
  }
  // Why and at which step the run ended; which program made the row, so
  // that rows from several versions can be told apart.
  return header + ",stop_reason,stop_step,quarnel_version";
}

std::string SummaryRow(const TBatchOptions& options, const TRunOutcome& outcome) {
  const TFieldTexts texts = SessionTexts(options);
  std::string row;
  for (const TFieldInfo& field : Fields) row += CsvField(texts.FieldText(field.Field)) + ",";
  for (const TCheckBoxInfo& box : CheckBoxes) row += texts.IsChecked(box.Box) ? "1," : "0,";
  row += std::to_string(options.Columns) + "x" + std::to_string(options.Rows) + ",";
  row += CsvField(options.DecimalSymbol) + ",";
  row += (options.Seed ? std::to_string(*options.Seed) : std::string()) + ",";
  row += std::to_string(options.Steps) + ",";
  row += std::to_string(outcome.StepsRun) + "," + std::to_string(outcome.ExitStatus) + "," +
         CsvField(outcome.Message) + ",";
  // Without an end state there are as many empty texts as measures, so the row keeps its number of
  // commas and lines up with the header.
  const std::vector<std::string> measures = outcome.End ? MeasureTexts(outcome.End->Measures)
                                                         : std::vector<std::string>(std::size(MeasureNames));
  const auto measure = [&measures](std::string_view name) {
    for (std::size_t i = 0; i < measures.size(); ++i) {
      if (MeasureNames[i] == name) return measures[i];
    }
    return std::string();
  };
  if (const auto& end = outcome.End) {
    row += std::to_string(end->SolidCells) + "," + HexReal(end->PotentialSum) + "," +
           DecimalReal(end->PotentialSum, SumDigits) + "," + std::to_string(end->LastGrowthStep) + ",";
  } else {
    // Four empty fields: solid_cells, potential_sum_hex, potential_sum and last_growth_step.
    row += ",,,,";
  }
  // From here on each further field brings its own leading comma, so wall_seconds has none after
  // it.
  row += measure("perimeter") + "," + measure("box_dimension") + "," + Seconds(outcome.WallSeconds);
  for (std::size_t i = 0; i < measures.size(); ++i) {
    if (!IsOutcomeColumn(MeasureNames[i])) row += "," + measures[i];
  }
  if (const auto& end = outcome.End) {
    row += "," + CsvField(outcome.StopReason) + "," + std::to_string(end->StepCount);
  } else {
    // Without an end state the stop reason is left out as well as the step, even if one is set.
    row += ",,";
  }
  return row + "," + std::string(ProgramVersion());
}

}  // namespace quarnel::batch
