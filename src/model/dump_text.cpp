/*
 * Builds the dump in one reused string, and since the stream is only ever given finished text, its
 * own number formatting has no effect on the numbers.
 */
#include "model/dump_text.h"

#include <string>

#include "model/number_text.h"

namespace quarnel {

// A row at a time: one write per cell would dominate the dump of a large
// lattice.
void WriteDump(std::ostream& out, const TSimulation& simulation) {
  std::string text = "steps ";
  AppendInteger(text, simulation.StepCount);
  text += '\n';
  out << text;
  const std::int32_t columns = simulation.ColCount();
  for (std::int32_t row = 0; row < simulation.RowCount(); ++row) {
    // Without this the first row would repeat the steps line, and each later row the ones before
    // it.
    text.clear();
    for (std::int32_t column = 0; column < columns; ++column) {
      const TCell& cell = simulation.Cells(column, row);
      text += "cell ";
      AppendInteger(text, column);
      text += ' ';
      AppendInteger(text, row);
      text += ' ';
      AppendInteger(text, cell.State());
      text += ' ';
      // In hexadecimal, because a shortened decimal could show two differing potentials as the
      // same text.
      text += HexReal(cell.Potential);
      text += ' ';
      AppendInteger(text, cell.BirthStep);
      text += ' ';
      AppendInteger(text, cell.Age);
      text += ' ';
      AppendInteger(text, cell.GrayLevel);
      text += '\n';
    }
    // With 3 columns and 2 rows this runs twice, three lines each time.
    out << text;
  }
}

}  // namespace quarnel
