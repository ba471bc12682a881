#pragma once
// The measures view of the window and the page: the crystal's measures as a
// table, live while the run goes, and one of them against the step. The
// view looks at the run now and then (a front end's refresh, not every
// step, which would cost a third of a step each); the plot holds what it
// saw since the run's set-up. The tip velocity comes from the looks: over
// the last ten steps, or since the last look that many steps back.
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/crystal_measures.h"
#include "model/session.h"
#include "model/tip_history.h"

namespace quarnel {

struct TMeasureRow {
  std::string Name;
  std::string Value;  // six significant digits; "–" where undefined
};

// The plot's ranges: the steps seen, and the values with a margin, never
// empty.
struct TPlotRange {
  double StepLow, StepHigh, ValueLow, ValueHigh;
};

class TMeasuresView {
 public:
  // Measures the crystal when the run has moved on since the last look;
  // another set-up (or an opened state) starts the plot afresh. Whether
  // anything changed.
  bool Look(const TSession& session);

  const std::vector<TMeasureRow>& Rows() const { return FRows; }
  // The measure at index (of MeasureNames) against the step, the looks
  // where it was undefined left out.
  std::vector<std::pair<double, double>> Points(std::size_t index) const;
  static TPlotRange Range(const std::vector<std::pair<double, double>>& points);

 private:
  std::optional<std::pair<std::uint64_t, std::int32_t>> FSeen;  // the set-up's seed, the step
  std::vector<TMeasureRow> FRows;
  std::vector<std::pair<std::int32_t, std::array<TMeasureValue, std::size(MeasureNames)>>> FHistory;
  TTipHistory FTips;
};

}  // namespace quarnel
