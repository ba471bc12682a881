/*
 * Takes a step's number and lattice totals from a simulation and joins them with commas, in the
 * order CsvHeader names them, adding no line end.
 */
#include "model/totals_csv.h"

#include "model/number_text.h"
#include "model/totals.h"

namespace quarnel {

TStepTotals StepTotals(const TSimulation& simulation) {
  return {simulation.StepCount, SolidCells(simulation.Lattice()), PotentialSum(simulation.Lattice())};
}

std::string CsvRow(const TStepTotals& totals) {
  std::string row;
  AppendInteger(row, totals.Step);
  row += ',';
  AppendInteger(row, totals.SolidCells);
  row += ',';
  row += DecimalReal(totals.PotentialSum);
  return row;
}

}  // namespace quarnel
