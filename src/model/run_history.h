#pragma once
// The totals of every step since the last reset, for the CSV export. The
// memory stays bounded: when the store is full, every other row goes and
// from then on only every second step of those kept before is recorded, so
// the rows stay evenly spaced and their step column says which they are.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/totals_csv.h"

namespace quarnel {

class TRunHistory {
 public:
  // 32 MB of rows, and no more than 48 MB while the store grows.
  static constexpr std::size_t DefaultMaxRows = (std::size_t{32} << 20) / sizeof(TStepTotals);

  explicit TRunHistory(std::size_t maxRows = DefaultMaxRows);

  void Clear();
  // The totals of the next step of the run.
  void Add(const TStepTotals& totals);

  const std::vector<TStepTotals>& Rows() const { return FRows; }
  // The CSV file: the header, then one row per kept step, handed to write
  // in blocks. False as soon as write returns false.
  bool WriteCsv(const std::function<bool(const std::string& block)>& write) const;

 private:
  std::size_t FMaxRows;
  std::size_t FStride = 1;  // every how many steps a row is kept
  std::size_t FSeen = 0;    // steps added since the reset
  std::vector<TStepTotals> FRows;
};

}  // namespace quarnel
