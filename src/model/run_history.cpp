/*
 * Keeps a thinned record of a run in bounded memory and writes it out as CSV.
 */
#include "model/run_history.h"

#include <algorithm>

namespace quarnel {

// With a limit of one row, halving would free nothing and the store would outgrow it.
TRunHistory::TRunHistory(std::size_t maxRows) : FMaxRows(std::max<std::size_t>(maxRows, 2)) {}

void TRunHistory::Clear() {
  FRows.clear();
  FStride = 1;
  FSeen = 0;
}

void TRunHistory::Add(const TStepTotals& totals) {
  const std::size_t index = FSeen++;
  if (index % FStride != 0) return;
  if (FRows.size() == FMaxRows) {
    // Rows 0, 2, 4 … are the steps 0, 2·stride, 4·stride … of the run.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < FRows.size(); i += 2) FRows[kept++] = FRows[i];
    FRows.resize(kept);
    FStride *= 2;
    // With room for 3, index 3 leaves rows 0 and 2 and a stride of 2; 3 is no multiple of it, so
    // it is dropped.
    if (index % FStride != 0) return;
  }
  if (FRows.size() == FRows.capacity()) FRows.reserve(std::min(std::max<std::size_t>(FRows.size() * 2, 1024), FMaxRows));
  FRows.push_back(totals);
}

bool TRunHistory::WriteCsv(const std::function<bool(const std::string& block)>& write) const {
  // In blocks: the whole text of a long run would double the memory.
  constexpr std::size_t BlockSize = 1 << 16;
  std::string block = CsvHeader;
  block += '\n';
  // The extra pass past the last row writes what is left, the header alone when there are no rows.
  for (std::size_t i = 0; i <= FRows.size(); ++i) {
    if (i < FRows.size()) {
      block += CsvRow(FRows[i]);
      block += '\n';
    }
    if (block.size() >= BlockSize || i == FRows.size()) {
      if (!write(block)) return false;
      block.clear();
    }
  }
  return true;
}

}  // namespace quarnel
