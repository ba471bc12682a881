#pragma once
// The line below the chart that says what the run is doing: going (at
// which pace) or stopped (and why), what holds it back, the seed of the
// set-up, the solid cells, and the cell under the mouse.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "front/run_pace.h"
#include "model/errors.h"
#include "model/parameters.h"
#include "model/session.h"

namespace quarnel {

// Between the parts of the status line.
inline constexpr std::string_view StatusSeparator = "  ·  ";

struct TFailure {
  std::string Message;
  std::int32_t Step;
  // The field whose text did not convert, where that was the failure.
  std::optional<TField> Field;
  // Where the number out of range came from, where known.
  std::optional<TFaultCause> Cause = std::nullopt;
  // The set-up failed, before any step.
  bool AtSetUp = false;
};

// A stop rule that stopped the run, at that step.
struct TRuleStop {
  std::string Reason;  // StopReason's words: "the crystal touches the edge"
  std::int32_t Step;
};

struct TStatus {
  bool Running = false;
  std::size_t Pace = StartPace;  // index into Paces
  // The steps done in the last second, while the run goes.
  std::optional<int> Reached;
  bool Recording = false;
  // A note of the front end's for a moment, such as a movie written.
  std::string Note;
  // The failure that stopped the run.
  std::optional<TFailure> Failure;
  // The stop rule that stopped it.
  std::optional<TRuleStop> RuleStop;
  // The field being typed into that holds the run back.
  std::optional<TField> HeldBy;
  // A long step under way: the sub-steps done of all.
  std::optional<std::pair<std::int32_t, std::int32_t>> LongStep;
  // The mouse over the lattice picture, in its pixels.
  std::optional<std::pair<std::int32_t, std::int32_t>> Pointer;
};

std::string StatusText(const TStatus& status, const TSession& session);

// A field's caption as a name in running text: "iteration steps".
std::string FieldName(TField field);

}  // namespace quarnel
