/*
 * Holds the table of stop rules and reads, tests and describes a rule through its row.
 * ReadStopRule splits a typed text at its colon, finds the row by name and checks the argument by
 * the row's kind; the TStopRule it returns points back to that row. HoldingRule then asks the
 * given rules in turn whether they hold for the simulation, and StopReason puts the one that did
 * into words. The names and help texts are built from the same rows.
 */
#include "front/stop_rules.h"

#include <algorithm>
#include <limits>

#include "front/option_values.h"
#include "model/escaped_text.h"
#include "model/stop_tests.h"

namespace quarnel {

namespace {

// What each kind of argument is typed as, and what it wants.
struct TArgumentInfo {
  TStopArgument Kind;
  std::string_view Placeholder;
  std::string_view Wants;
};
// Each kind of argument needs a row here, because ArgumentOf dereferences what it finds without a
// check for the end.
constexpr TArgumentInfo Arguments[] = {
    {TStopArgument::None, "", ""},
    {TStopArgument::Steps, "N", "a count of steps from 1"},
    {TStopArgument::Fraction, "F", "a fraction above 0 and at most 1, written with \".\" and at most 15 decimals"},
};

const TArgumentInfo& ArgumentOf(TStopArgument kind) {
  return *std::find_if(std::begin(Arguments), std::end(Arguments),
                       [kind](const TArgumentInfo& info) { return info.Kind == kind; });
}

// The rule as typed with its placeholder: "no-growth:N".
std::string Typed(const TStopRuleInfo& info) {
  const std::string_view placeholder = ArgumentOf(info.Argument).Placeholder;
  return std::string(info.Name) + (placeholder.empty() ? "" : ":" + std::string(placeholder));
}

// Digits with at most one "." among them, and at most MostDecimals after
// it: the whole number of its digits and the power of ten, each exact in a
// double, so their quotient is the nearest double to the text, on every
// platform (and where the library has no from_chars for doubles).
constexpr std::size_t MostDecimals = 15;  // as the Fraction argument says

// Takes "0.25", ".5" and "1."; refuses an empty text, a sign, an exponent, "0" and "1.5". The
// length limit of 17 leaves room for one digit, the point and 15 decimals. On false, fraction may
// already hold the refused number.
bool ReadFraction(std::string_view text, double& fraction) {
  const std::size_t point = text.find('.');
  const std::size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
  if (text.empty() || text == "." || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      std::count(text.begin(), text.end(), '.') > 1 || decimals > MostDecimals || text.size() > MostDecimals + 2) {
    return false;
  }
  double digits = 0;
  double scale = 1;
  for (const char c : text) {
    if (c == '.') continue;
    // "0.25" gives digits 25 and, with two decimals, scale 100, so one division makes 0.25; adding
    // up tenths and hundredths would round at several places.
    digits = digits * 10 + (c - '0');
  }
  for (std::size_t k = 0; k < decimals; ++k) scale *= 10;
  fraction = digits / scale;
  return fraction > 0 && fraction <= 1;
}

}  // namespace

// The tests are lambdas without captures, as a plain function pointer requires; what a rule needs
// reaches them through the TStopRule.
const std::array<TStopRuleInfo, 3> StopRules{{
    {"touches-edge", TStopArgument::None,
     "a solid cell lies in the first or last column or row, where the crystal meets its wrapped images",
     "the crystal touches the edge",
     [](const TStopRule&, const TSimulation& simulation) { return CrystalTouchesEdge(simulation.Lattice()); }},
    {"no-growth", TStopArgument::Steps, "no cell has solidified for N steps", "no cell solidified for {} steps",
     [](const TStopRule& rule, const TSimulation& simulation) { return StepsWithoutGrowth(simulation) >= rule.Steps; }},
    {"solid-fraction", TStopArgument::Fraction, "a fraction F of the cells is solid, 0.5 for half of them",
     "{} of the cells are solid",
     [](const TStopRule& rule, const TSimulation& simulation) {
       return SolidFraction(simulation.Lattice()) >= rule.Fraction;
     }},
}};

TStopRule ReadStopRule(std::string_view option, std::string_view text) {
  const std::size_t colon = text.find(':');
  // Without a colon, find gives npos and the name is the whole text.
  const std::string_view name = text.substr(0, colon);
  const auto info = std::find_if(StopRules.begin(), StopRules.end(),
                                 [name](const TStopRuleInfo& row) { return row.Name == name; });
  if (info == StopRules.end()) {
    throw EOptionError(std::string(option) + " wants " + StopRuleNames() + ", not " + QuotedText(text));
  }
  // The row lies in the StopRules array, which lasts as long as the program, so copies of the rule
  // may keep the pointer.
  TStopRule rule{&*info, 0, 0, std::string(text)};
  const TArgumentInfo& argument = ArgumentOf(info->Argument);
  const std::string_view value = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  const std::string wants = std::string(option) + " " + Typed(*info);
  if (argument.Kind == TStopArgument::None) {
    // Tests for the colon rather than the value, so "touches-edge:" is refused as well.
    if (colon != std::string_view::npos) throw EOptionError(wants + " takes no value, not " + QuotedText(text));
    return rule;
  }
  bool read = false;
  if (argument.Kind == TStopArgument::Steps) {
    try {
      // The upper bound is the largest 32-bit step count, so the cast cannot overflow.
      rule.Steps = static_cast<std::int64_t>(
          ReadCount({wants, 1, std::numeric_limits<std::int32_t>::max(), argument.Wants}, value));
      read = true;
    } catch (const EOptionError&) {
      // Refused below, with the whole rule quoted.
    }
  } else {
    read = ReadFraction(value, rule.Fraction);
  }
  if (!read) {
    // For "no-growth:x" after --until this reads: --until no-growth:N wants N a count of steps
    // from 1, not the quoted text.
    throw EOptionError(wants + " wants " + std::string(argument.Placeholder) + " " + std::string(argument.Wants) +
                       ", not " + QuotedText(text));
  }
  return rule;
}

// The empty option name would show only in an error, and this text raises none: its name is in the
// table and it has no colon.
TStopRule TouchesEdgeRule() { return ReadStopRule("", "touches-edge"); }

const TStopRule* HoldingRule(const std::vector<TStopRule>& rules, const TSimulation& simulation) {
  // The order of the list decides, not that of the table. The result points into rules, so the
  // vector must outlive it; an empty list gives null.
  const auto holding = std::find_if(rules.begin(), rules.end(),
                                    [&simulation](const TStopRule& rule) { return rule.Holds(simulation); });
  return holding == rules.end() ? nullptr : &*holding;
}

std::string StopRuleNames() {
  std::string names;
  for (std::size_t i = 0; i < StopRules.size(); ++i) {
    // The first row is tested before the last, so a table of one row would get no " or ".
    names += (i == 0 ? "" : i + 1 == StopRules.size() ? " or " : ", ") + Typed(StopRules[i]);
  }
  return names;
}

std::string StopRulesHelp() {
  std::string help;
  for (const TStopRuleInfo& info : StopRules) {
    help += (help.empty() ? "" : "; ") + Typed(info) + " (" + std::string(info.Help) + ")";
  }
  return help;
}

std::string StopReason(const TStopRule& rule) {
  std::string reason(rule.Info->Reason);
  if (const std::size_t at = reason.find("{}"); at != std::string::npos) {
    // Puts in the argument as typed, not the number read: "no-growth:20" gives "no cell solidified
    // for 20 steps", and 0.50 stays 0.50.
    reason.replace(at, 2, rule.Text.substr(rule.Text.find(':') + 1));
  }
  return reason;
}

}  // namespace quarnel
