#pragma once
// The state of a run as a text file, so that it can go on later, in any
// front end, exactly as it would have gone on at once. The file is outside
// input: the reader takes nothing it could not have written, names the line
// of what it refuses, and keeps what it reads apart until all of it is read.
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart_record.h"
#include "model/errors.h"
#include "model/extended.h"
#include "model/parameters.h"
#include "model/run_scalars.h"

namespace quarnel {

class TSession;

// The first line of every state file; a later format changes the number.
constexpr std::string_view StateFileFormat = "quarnel-state 1";

// The longest line read: far beyond any this program writes but a text of
// millions of characters.
constexpr std::size_t MaxStateLineBytes = std::size_t{1} << 24;
// The longest cell line written: "cell", the column and the row (4 digits
// each at most), the state, the potential as %La spells it (27 characters:
// "-0xf.fffffffffffffffp-16382"), three 32-bit counts (11 each), the blanks
// and the line break.
constexpr std::size_t LongestCellLine = 4 + 1 + 4 + 1 + 4 + 1 + 1 + 1 + 27 + 3 * (1 + 11) + 1;

struct TSavedCell {
  TExtended Potential = 0;
  std::int32_t State = 0;
  std::int32_t BirthStep = 0;
  std::int32_t Age = 0;
  std::int32_t GrayLevel = 0;
};

// Everything a run reads from one step to the next, and what it was set up
// with.
struct TSavedState : TRunScalars {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::uint64_t SeedBase = 0;
  std::uint64_t SeedsDrawn = 0;
  // The set-up's seed was given, not taken from the clock: a new setup
  // then goes on with its sequence.
  bool SeedGiven = false;
  TFieldTexts Texts;
  std::vector<TChartRequest> Chart;
  std::vector<TSavedCell> Cells;  // scan order
};

// A state file that cannot be read; the message starts with "line N: ".
class EStateFileError : public Exception {
 public:
  EStateFileError(std::int64_t line, const std::string& reason)
      : Exception("line " + std::to_string(line) + ": " + reason), FLine(line) {}
  std::int64_t Line() const { return FLine; }

 private:
  std::int64_t FLine;
};

// What a cell takes while its file is read, beside the run it will replace.
constexpr std::size_t SavedBytesPerCell = sizeof(TSavedCell);

// The session's run as it stands. The cell lines are those of the dump.
void WriteState(std::ostream& out, const TSession& session);
// The same as values.
TSavedState SavedState(const TSession& session);

// Called with the lattice's size before any cell is kept; it throws to
// refuse a lattice the caller cannot hold.
using TLatticeCheck = std::function<void(std::int32_t columns, std::int32_t rows)>;

// The whole file, checked; throws EStateFileError.
TSavedState ReadState(std::istream& in, const TLatticeCheck& checkLattice = {});

}  // namespace quarnel
