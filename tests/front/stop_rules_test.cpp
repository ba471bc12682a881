/*
 * Checks the rules that end a run early, from the text after --until to the step at which they
 * hold. ReadStopRule parses a text into a TStopRule or throws EOptionError, Holds asks it about a
 * simulation, and HoldingRule picks one out of a list. The answers of Holds are compared at each
 * step with TWatchedRun, which works out the same facts by other means. The remaining tests cover
 * saved runs and links, which have to agree with whole runs and the command line.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "front/option_values.h"
#include "front/run_link.h"
#include "front/stop_rules.h"
#include "model/crystal_measures.h"
#include "model/stop_tests.h"
#include "model/totals.h"
#include "small_run.h"

namespace quarnel {
namespace {

// The texts a rule is read from, and what comes of them.
struct TReadCase {
  std::string Text;
  std::string Name;  // empty: refused, with Message
  // Compared for each rule that is taken, so a rule that does not use the count or the fraction
  // must leave it at 0.
  std::int64_t Steps = 0;
  double Fraction = 0;
  std::string Message = {};
};

// The refusals, before the rule as typed.
const std::string Unknown = "--until wants touches-edge, no-growth:N or solid-fraction:F, not ";
// Like its neighbours it ends before the quoted text, which each case adds. They have to stay
// above ReadCases, because objects at this level are initialized in the order they are defined.
const std::string Steps = "--until no-growth:N wants N a count of steps from 1, not ";
const std::string Fraction =
    "--until solid-fraction:F wants F a fraction above 0 and at most 1, written with \".\" and at most 15 decimals, "
    "not ";

// The cases sit on the limits. 2147483647 is the largest 32-bit signed count and one more is
// refused. Fifteen decimals are taken and sixteen refused, even where the value lies in range,
// while 1.000000000000001 has fifteen but is above 1. A digit may be missing on one side of the
// dot, as in ".25" and "1.", but not on both.
const TReadCase ReadCases[] = {
    {"touches-edge", "touches-edge"},
    {"no-growth:20", "no-growth", 20},
    {"no-growth:2147483647", "no-growth", 2147483647},
    {"solid-fraction:0.5", "solid-fraction", 0, 0.5},
    {"solid-fraction:.25", "solid-fraction", 0, 0.25},
    {"solid-fraction:1", "solid-fraction", 0, 1},
    {"solid-fraction:1.", "solid-fraction", 0, 1},
    {"solid-fraction:0.1", "solid-fraction", 0, 0.1},
    {"solid-fraction:0.123456789012345", "solid-fraction", 0, 0.123456789012345},
    {"solid-fraction:1.000000000000000", "solid-fraction", 0, 1},
    {"solid-fraction:0.0000000000000001", "", 0, 0, Fraction + "'solid-fraction:0.0000000000000001'"},
    {"solid-fraction:1.000000000000001", "", 0, 0, Fraction + "'solid-fraction:1.000000000000001'"},
    {"", "", 0, 0, Unknown + "''"},
    {"edge", "", 0, 0, Unknown + "'edge'"},
    {"Touches-Edge", "", 0, 0, Unknown + "'Touches-Edge'"},
    {"touches-edge:1", "", 0, 0, "--until touches-edge takes no value, not 'touches-edge:1'"},
    {"touches-edge:", "", 0, 0, "--until touches-edge takes no value, not 'touches-edge:'"},
    {"no-growth", "", 0, 0, Steps + "'no-growth'"},
    {"no-growth:0", "", 0, 0, Steps + "'no-growth:0'"},
    {"no-growth:-3", "", 0, 0, Steps + "'no-growth:-3'"},
    {"no-growth:+3", "", 0, 0, Steps + "'no-growth:+3'"},
    {"no-growth:2147483648", "", 0, 0, Steps + "'no-growth:2147483648'"},
    {"no-growth: 5", "", 0, 0, Steps + "'no-growth: 5'"},
    {"solid-fraction:0", "", 0, 0, Fraction + "'solid-fraction:0'"},
    {"solid-fraction:1.01", "", 0, 0, Fraction + "'solid-fraction:1.01'"},
    {"solid-fraction:0,5", "", 0, 0, Fraction + "'solid-fraction:0,5'"},
    {"solid-fraction:1e-1", "", 0, 0, Fraction + "'solid-fraction:1e-1'"},
    {"solid-fraction:nan", "", 0, 0, Fraction + "'solid-fraction:nan'"},
    {"solid-fraction:0.2.1", "", 0, 0, Fraction + "'solid-fraction:0.2.1'"},
    {"solid-fraction:.", "", 0, 0, Fraction + "'solid-fraction:.'"},
    {"no-growth:5\n", "", 0, 0, Steps + "'no-growth:5\\x0a'"},
};

TEST(StopRules, ARuleIsReadFromItsTextOrRefusedWithWhatItWants) {
  for (const TReadCase& c : ReadCases) {
    SCOPED_TRACE(c.Text);
    // One path serves both kinds of case: a text wrongly taken fails on its empty Name, and one
    // wrongly refused fails in the handler, where Name should be empty.
    try {
      const TStopRule rule = ReadStopRule("--until", c.Text);
      EXPECT_EQ(rule.Info->Name, c.Name);
      EXPECT_EQ(rule.Steps, c.Steps);
      EXPECT_EQ(rule.Fraction, c.Fraction);
      EXPECT_EQ(rule.Text, c.Text);
    } catch (const EOptionError& error) {
      EXPECT_EQ(c.Name, "") << "refused: " << error.what();
      EXPECT_EQ(error.what(), c.Message);
    }
  }
}

TEST(StopRules, TheHelpAndTheReasonsComeFromTheTable) {
  EXPECT_EQ(StopRuleNames(), "touches-edge, no-growth:N or solid-fraction:F");
  for (const TStopRuleInfo& info : StopRules) {
    // A rule with an argument is followed by ":" in the help, one without by its explanation in
    // brackets.
    EXPECT_NE(StopRulesHelp().find(std::string(info.Name) + (info.Argument == TStopArgument::None ? " (" : ":")),
              std::string::npos);
  }
  EXPECT_EQ(StopReason(ReadStopRule("--until", "touches-edge")), "the crystal touches the edge");
  EXPECT_EQ(StopReason(ReadStopRule("--until", "no-growth:20")), "no cell solidified for 20 steps");
  EXPECT_EQ(StopReason(ReadStopRule("--until", "solid-fraction:0.25")), "0.25 of the cells are solid");
  // The option is named as the front end calls it.
  try {
    ReadStopRule("until", "x");
    ADD_FAILURE();
  } catch (const EOptionError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("until wants ", 0), 0u) << error.what();
  }
}

// What each rule says after each step, against what the run shows by
// other means: the measures' touches_edge, the solid cells counted, and
// the steps since a cell last turned solid as the step itself shows it.
class TWatchedRun {
 public:
  // The set-up is done here so that the state at step 0 can be asked about before the first Step.
  explicit TWatchedRun(TSessionOptions options) : FSession(options) { FSession.SetUp(); }

  // Notes each cell's state and birth step, runs one step and compares cell by cell. The
  // comparison goes by index, so it relies on the step keeping the cells in their places in the
  // list.
  void Step() {
    const TLattice& lattice = FSession.Simulation().Lattice();
    std::vector<std::pair<int, std::int32_t>> before;
    for (const TCell& cell : lattice.CellList()) before.emplace_back(cell.State(), cell.BirthStep);
    FSession.Step();
    bool grew = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const TCell& cell = lattice.CellList()[i];
      // The birth step is needed besides the state: a cell that melts and solidifies within one
      // step is solid before and after, and just its new birth step shows the growth.
      grew = grew || (cell.State() == 1 && (before[i].first == 0 || cell.BirthStep != before[i].second));
    }
    if (grew) FLastGrowth = FSession.Simulation().StepCount;
  }
  // Gives -1 at the set-up, as the last growth starts out as step 1. A crystal that never grows
  // reaches 5 at step 6, which is what the last of RunCases expects.
  std::int64_t StepsWithoutGrowth() const { return FSession.Simulation().StepCount - FLastGrowth; }
  bool TouchesEdge() const { return MeasureCrystal(FSession.Simulation()).TouchesEdge; }
  double SolidFraction() const {
    const TLattice& lattice = FSession.Simulation().Lattice();
    return static_cast<double>(SolidCells(lattice)) / (lattice.ColCount() * lattice.RowCount());
  }
  TSession& Session() { return FSession; }

 private:
  TSession FSession;
  // The seeds count as grown in the first step, as the rule has it.
  std::int32_t FLastGrowth = 1;
};

struct TRunCase {
  std::string Rule;
  std::vector<std::string> Options;
  std::int32_t Steps;
  // The first step at which the rule holds; -1: none within Steps.
  std::int32_t FirstHolding;
};

const TRunCase RunCases[] = {
    {"touches-edge", {"--seed", "7", "--lattice", "41x41"}, 120, 23},
    {"touches-edge", {"--seed", "3", "--lattice", "41x31", "--random-seed"}, 120, 3},
    {"no-growth:3", {"--seed", "7", "--lattice", "41x41"}, 200, 44},
    // Cells melt and solidify again: the last growth is no solid count's.
    {"no-growth:3", {"--seed", "2", "--lattice", "41x41", "--aging", "--death-age", "40"}, 200, 37},
    {"no-growth:4", {"--seed", "2", "--lattice", "41x41", "--aging", "--death-age", "12"}, 200, -1},
    {"solid-fraction:0.1", {"--seed", "7", "--lattice", "41x41"}, 200, 26},
    // Never: the lattice cannot be all solid while it grows in one step.
    {"solid-fraction:1", {"--seed", "7", "--lattice", "21x21"}, 60, -1},
    // At the set-up already: every cell of a 2 x 2 lattice is on its edge.
    {"touches-edge", {"--seed", "7", "--lattice", "2x2"}, 10, 0},
    {"solid-fraction:0.25", {"--seed", "7", "--lattice", "2x2"}, 10, 0},
    // A crystal that cannot grow: the first step counts as its growth.
    {"no-growth:5", {"--seed", "7", "--lattice", "21x21", "--threshold", "-1"}, 20, 6},
};

TEST(StopRules, EachRuleHoldsFromTheStepTheRunShowsIt) {
  for (const TRunCase& c : RunCases) {
    SCOPED_TRACE(c.Rule);
    TRunOptions options;
    ApplyArguments(RunOptionTable("."), options, c.Options);
    options.Threads = 1;
    const TStopRule rule = ReadStopRule("--until", c.Rule);
    TWatchedRun run(options);
    std::int32_t first = -1;
    // The check comes before the step and the way out between them, so that both the set-up and
    // the state after the last step are compared: Steps + 1 checks in all.
    for (std::int32_t step = 0;; ++step) {
      const TSimulation& simulation = run.Session().Simulation();
      const bool expected = rule.Info->Name == "touches-edge" ? run.TouchesEdge()
                            : rule.Info->Name == "no-growth" ? run.StepsWithoutGrowth() >= rule.Steps
                                                              : run.SolidFraction() >= rule.Fraction;
      // Compared both ways and also after the first hit, since no-growth can stop holding once a
      // cell solidifies again.
      ASSERT_EQ(rule.Holds(simulation), expected) << "step " << step;
      if (expected && first < 0) first = step;
      if (step == c.Steps) break;
      run.Step();
    }
    EXPECT_EQ(first, c.FirstHolding);
  }
}

TEST(StopRules, TheFirstOfSeveralThatHoldsIsTheOneThatStops) {
  // On 441 cells a single solid one is a share of about 0.00227, above both 0.001 and 0.002. Two
  // rules hold at once, and the earlier in the list has to win.
  TSession session(SmallRun(21, 21, 7));
  session.SetUp();
  const std::vector<TStopRule> rules{ReadStopRule("--until", "solid-fraction:1"),
                                     ReadStopRule("--until", "no-growth:1000"),
                                     ReadStopRule("--until", "solid-fraction:0.001"),
                                     ReadStopRule("--until", "solid-fraction:0.002")};
  const TStopRule* holding = HoldingRule(rules, session.Simulation());
  ASSERT_NE(holding, nullptr);
  // The result points into the caller's list, so the list must outlive it.
  EXPECT_EQ(holding, &rules[2]);
  EXPECT_EQ(HoldingRule({}, session.Simulation()), nullptr);
}

// A rule looks at the state alone: a run saved and read back holds it
// where the whole run did, the steps without growth too.
TEST(StopRules, AResumedRunHoldsARuleWhereTheWholeRunDid) {
  TSessionOptions options = SmallRun(41, 41, 7);
  options.Checked[static_cast<std::size_t>(TCheckBox::Aging)] = true;
  options.Texts[static_cast<std::size_t>(TField::DeathAge)] = "15";
  TSession whole(options);
  whole.SetUp();
  for (int step = 0; step < 30; ++step) whole.Step();
  std::stringstream state;
  whole.Save(state);
  // Differs from the whole run in its seed and has neither aging nor a death age set, so these
  // must come out of the saved state. Load is called without a SetUp before it.
  TSession resumed(SmallRun(41, 41, 1));
  resumed.Load(state);
  for (int step = 0; step < 80; ++step) {
    // Compared before stepping, so the first round looks at the state just as it was loaded, at
    // step 30.
    EXPECT_EQ(StepsWithoutGrowth(resumed.Simulation()), StepsWithoutGrowth(whole.Simulation()));
    EXPECT_EQ(CrystalTouchesEdge(resumed.Simulation().Lattice()), CrystalTouchesEdge(whole.Simulation().Lattice()));
    whole.Step();
    resumed.Step();
  }
}

TEST(StopRules, ALinkAndTheCommandLineTakeTheSameRules) {
  // The key may be repeated: each one adds a rule, in the order of the link. "%3A" is the colon
  // before the count.
  const TRunOptions run = ReadLink("?seed=7&until=touches-edge&until=no-growth%3A20&steps=300", ".");
  ASSERT_EQ(run.Until.size(), 2u);
  EXPECT_EQ(run.Until[0].Text, "touches-edge");
  EXPECT_EQ(run.Until[1].Steps, 20);
  try {
    ReadLink("?until=edge", ".");
    ADD_FAILURE();
  } catch (const EOptionError& error) {
    EXPECT_EQ(error.what(), Unknown + "'edge'");
  }
}

}  // namespace
}  // namespace quarnel
