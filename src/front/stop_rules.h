#pragma once
// The rules that end a run before its last step, wherever a run is asked
// for: --until of quarnel-batch and quarnel-sweep, until= of a link to the
// page, until of Python's run, the window's "stop when it touches the
// edge". One table, a row each: its name as typed, its argument, its help
// and its test after a step. A rule only looks at the run: no step
// computes anything else for it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/simulation.h"

namespace quarnel {

enum class TStopArgument { None, Steps, Fraction };

struct TStopRule;

struct TStopRuleInfo {
  std::string_view Name;  // as typed: "no-growth"
  TStopArgument Argument;
  std::string_view Help;
  // What is said of a run it stopped; "{}" stands for the argument.
  std::string_view Reason;
  bool (*Holds)(const TStopRule& rule, const TSimulation& simulation);
};

// A rule as given: its row, its argument, and its text as typed, which
// the summaries show as the reason a run stopped.
struct TStopRule {
  const TStopRuleInfo* Info = nullptr;
  std::int64_t Steps = 0;  // no-growth:N
  double Fraction = 0;     // solid-fraction:F
  std::string Text;

  bool Holds(const TSimulation& simulation) const { return Info->Holds(*this, simulation); }
};

extern const std::array<TStopRuleInfo, 3> StopRules;

// The reason of a run that ended at its last step, as the summaries give
// it where no rule stopped it.
inline constexpr std::string_view StepsReason = "steps";

// A rule's text ("no-growth:20"); throws EOptionError naming the option
// it came with ("--until", "until").
TStopRule ReadStopRule(std::string_view option, std::string_view text);
// touches-edge, the rule of the window's "Stop when it touches the edge".
TStopRule TouchesEdgeRule();
// The first of the rules that holds for the run as it stands, or null.
const TStopRule* HoldingRule(const std::vector<TStopRule>& rules, const TSimulation& simulation);

// The rules as they are typed: "touches-edge, no-growth:N or solid-fraction:F".
std::string StopRuleNames();
// Each rule with its help, "; " between them.
std::string StopRulesHelp();
// What stopped the run, in a sentence's words: "the crystal touches the edge".
std::string StopReason(const TStopRule& rule);

}  // namespace quarnel
