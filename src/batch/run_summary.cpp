#include "batch/run_summary.h"

#include <charconv>
#include <cmath>

#include "model/crystal_shape.h"
#include "model/number_text.h"
#include "model/totals.h"

namespace quarnel::batch {

namespace {

// The outcome's columns after the inputs'.
constexpr const char* OutcomeColumns =
    "steps_run,exit_status,message,solid_cells,potential_sum_hex,potential_sum,last_growth_step,perimeter,"
    "box_dimension,wall_seconds";
constexpr int SumDigits = 17;
constexpr int WallDecimals = 3;

std::string ColumnName(std::string_view option) {
  std::string name(option);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

// Shortest text that reads back as the same double; empty for NaN.
std::string Number(double value) {
  if (std::isnan(value)) return {};
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Seconds(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, WallDecimals).ptr);
}

}  // namespace

TGrowthWatch::TGrowthWatch(const TLattice& lattice) : FSolidCells(SolidCells(lattice)) {}

void TGrowthWatch::Update(const TSimulation& simulation) {
  const std::int64_t solid = SolidCells(simulation.Lattice());
  if (solid > FSolidCells) FLastGrowthStep = simulation.StepCount;
  FSolidCells = solid;
}

TEndState MeasureEndState(const TSimulation& simulation, std::int32_t lastGrowthStep) {
  const TLattice& lattice = simulation.Lattice();
  return {SolidCells(lattice), PotentialSum(lattice), lastGrowthStep, Perimeter(lattice),
          BoxCountingDimension(lattice)};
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
  return header + "lattice,decimal_symbol,seed,steps," + OutcomeColumns;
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
  if (const auto& end = outcome.End) {
    row += std::to_string(end->SolidCells) + "," + HexReal(end->PotentialSum) + "," +
           DecimalReal(end->PotentialSum, SumDigits) + "," + std::to_string(end->LastGrowthStep) + "," +
           std::to_string(end->Perimeter) + "," + Number(end->Dimension) + ",";
  } else {
    row += ",,,,,,";
  }
  return row + Seconds(outcome.WallSeconds);
}

}  // namespace quarnel::batch
