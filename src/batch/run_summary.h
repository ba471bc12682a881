#pragma once
// The one-line summary of a run: every input and what came of it, as a CSV
// row, so that the rows of many runs make one table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_options.h"
#include "model/crystal_measures.h"
#include "model/lattice.h"
#include "model/simulation.h"
#include "model/tip_history.h"

namespace quarnel::batch {

// The last step at which the number of solid cells grew (0 while it has
// not grown since the set-up), and the tips' velocity over the last steps.
class TGrowthWatch {
 public:
  explicit TGrowthWatch(const TSimulation& simulation);
  // After each step.
  void Update(const TSimulation& simulation);
  std::int32_t LastGrowthStep() const { return FLastGrowthStep; }
  std::optional<double> TipVelocity() const { return FTips.Velocity(); }

 private:
  std::int64_t FSolidCells = 0;
  std::int32_t FLastGrowthStep = 0;
  TTipHistory FTips;
};

// The state a run reached.
struct TEndState {
  std::int32_t StepCount = 0;
  std::int64_t SolidCells = 0;
  TExtended PotentialSum = 0;
  std::int32_t LastGrowthStep = 0;
  TCrystalMeasures Measures;
};

TEndState MeasureEndState(const TSimulation& simulation, const TGrowthWatch& growth);

// The stop reasons of a run that neither a rule nor its last step ended:
// a step failed (the message says why), or a signal or a reader that went
// away stopped it.
inline constexpr std::string_view FailedReason = "failed";
inline constexpr std::string_view InterruptedReason = "interrupted";

struct TRunOutcome {
  std::int32_t StepsRun = 0;
  int ExitStatus = 0;
  // What went wrong, "; " between several; empty when nothing did.
  std::string Message;
  // Unset when the run ended before its set-up completed.
  std::optional<TEndState> End;
  double WallSeconds = 0;
  // Why the steps ended: the text of the stop rule that held, StepsReason
  // at the last step, or what cut them short (StoppedReasons).
  std::string StopReason;

  // Keeps the first failure's exit status, and every message.
  void Fail(int exitStatus, const std::string& message);
};

// The column names, the inputs' named after their options.
std::string SummaryHeader();
// The inputs as the run took them: the texts as given or the defaults in
// the decimal symbol used. Fields holding a comma, a quote or a line break
// are quoted (RFC 4180), so a text cannot add a column or a row.
std::string SummaryRow(const TBatchOptions& options, const TRunOutcome& outcome);

}  // namespace quarnel::batch
