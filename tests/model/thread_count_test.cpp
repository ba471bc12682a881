// The number of threads decides nothing: every run, every failure and the
// state a failure leaves are the same for 1, 2, 3 and 8 threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/limits.h"
#include "model/session.h"
#include "run_outcome.h"
#include "system/cores.h"

namespace quarnel::testing {
namespace {

struct TScenario {
  const char* Name;
  std::int32_t Columns;
  std::int32_t Rows;
  std::function<void(TRecordingParameters&)> Texts;
  // What is done with the run once it is set up; may throw.
  std::function<void(TSimulation&)> Run;
};

void PrintTo(const TScenario& scenario, std::ostream* out) { *out << scenario.Name; }

TOutcome Outcome(const TScenario& scenario, int threads) {
  return Outcome(scenario.Columns, scenario.Rows, scenario.Texts, scenario.Run, threads);
}

class ThreadCountTest : public ::testing::TestWithParam<TScenario> {};

TEST_P(ThreadCountTest, GivesTheOneThreadOutcome) {
  const TOutcome single = Outcome(GetParam(), 1);
  for (int threads : {2, 3, 8}) EXPECT_TRUE(Outcome(GetParam(), threads) == single) << threads << " threads";
}

const TScenario Scenarios[] = {
    {"NoisyRun", 101, 101, {}, [](TSimulation& run) { Steps(run, 60); }},
    {"AgingAndRandomSeeds", 64, 37,
     [](TRecordingParameters& texts) {
       texts.SetChecked(TCheckBox::Aging, true);
       texts.SetChecked(TCheckBox::RandomSeed, true);
       texts.SetText(TField::DeathAge, "20");
     },
     [](TSimulation& run) { Steps(run, 60); }},
    {"FieldDisplay", 37, 23,
     [](TRecordingParameters& texts) {
       texts.SetChecked(TCheckBox::JustTheField, true);
       texts.SetText(TField::Multiplier, "5");
     },
     [](TSimulation& run) { Steps(run, 80); }},
    {"OneRow", 50, 1, {}, [](TSimulation& run) { Steps(run, 60); }},
    {"OneColumn", 1, 50, {}, [](TSimulation& run) { Steps(run, 60); }},
    {"TwoColumns", 2, 9, {}, [](TSimulation& run) { Steps(run, 40); }},
    {"OneCell", 1, 1, {}, [](TSimulation& run) { Steps(run, 5); }},
    {"FewerCellsThanThreads", 3, 1, {}, [](TSimulation& run) { Steps(run, 5); }},
    // The first pass meets an overflow in the lattice's second half and
    // again later: the first one in scan order decides.
    {"OverflowInTheFirstPass", 20, 20, {},
     [](TSimulation& run) {
       Put(run, {250, 380}, MaxFinite() * TExtended(0.75));
       Put(run, {270, 390}, -MaxFinite() * TExtended(0.75));
       run.DiffuseOnce();
     }},
    {"OverflowInTheSecondPass", 20, 20,
     [](TRecordingParameters& texts) {
       texts.SetText(TField::Diffusion, "1E308");
       texts.SetText(TField::Iterations, "2");
     },
     [](TSimulation& run) {
       Put(run, {230, 390}, Decimal("1e4900"));
       run.DiffuseOnce();
     }},
    // Anti-diffusion until a gray no longer rounds, some steps in.
    {"AGrayThatDoesNotRound", 21, 21, [](TRecordingParameters& texts) { texts.SetText(TField::Diffusion, "-1"); },
     [](TSimulation& run) { Steps(run, 500); }},
    {"AGrayBeyondTheExtendedRange", 20, 20, {},
     [](TSimulation& run) {
       Put(run, {300}, Decimal("1e4931"));
       run.RecolourCells();
     }},
    // A gray fails at an earlier cell than the total overflows, and the
    // other way round (the seed in the middle shows its age, not its
    // potential).
    {"AGrayFailsBeforeTheTotal", 20, 20, [](TRecordingParameters& texts) { texts.SetText(TField::Multiplier, "1E300"); },
     [](TSimulation& run) {
       Put(run, {205}, Decimal("1e30"));
       Put(run, {260, 330}, MaxFinite() * TExtended(0.75));
       run.RecolourCells();
     }},
    {"TheTotalOverflowsBeforeAGrayFails", 20, 20,
     [](TRecordingParameters& texts) { texts.SetText(TField::Multiplier, "0"); },
     [](TSimulation& run) {
       Put(run, {220, 290}, MaxFinite() * TExtended(0.75));
       run.RecolourCells();
     }},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, ThreadCountTest, ::testing::ValuesIn(Scenarios),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(ThreadCount, TheScenariosFailWhereTheyShould) {
  // So that the table above really covers each failure.
  const std::pair<const char*, const char*> failures[] = {
      {"OverflowInTheFirstPass", "Floating point overflow"},
      {"OverflowInTheSecondPass", "Floating point overflow"},
      {"AGrayThatDoesNotRound", "Invalid floating point operation"},
      {"AGrayBeyondTheExtendedRange", "Floating point overflow"},
      {"AGrayFailsBeforeTheTotal", "Invalid floating point operation"},
      {"TheTotalOverflowsBeforeAGrayFails", "Floating point overflow"},
  };
  for (const auto& [name, message] : failures) {
    for (const TScenario& scenario : Scenarios) {
      if (std::string(scenario.Name) != name) continue;
      EXPECT_EQ(Outcome(scenario, 2).Error, message) << name;
    }
  }
}

TEST(ThreadCount, APoolRunsEveryPartOnce) {
  for (int threads : {1, 2, 5}) {
    TThreadPool pool(threads, threads, TSplitting::Always);
    std::vector<int> runs(static_cast<std::size_t>(threads));
    for (int pass = 0; pass < 1000; ++pass) pool.Run(pool.Size(), [&](int part) { ++runs[static_cast<std::size_t>(part)]; });
    EXPECT_EQ(runs, std::vector<int>(static_cast<std::size_t>(threads), 1000)) << threads;
  }
}

TEST(ThreadCount, APoolSplitsAPassOnlyWhereItPays) {
  for (const int cores : {1, 2, 5}) {
    TThreadPool pool(cores + 2, cores);
    EXPECT_EQ(pool.Size(), cores + 2);
    EXPECT_EQ(pool.PartsFor(1), 1);
    EXPECT_EQ(pool.PartsFor(5 * 7), 1);
    EXPECT_EQ(pool.PartsFor(1000000), cores);  // never more parts than cores
    TThreadPool always(cores + 2, cores, TSplitting::Always);
    EXPECT_EQ(always.PartsFor(1), cores + 2);
  }
  TThreadPool fewer(2, 5);
  EXPECT_EQ(fewer.PartsFor(1000000), 2);  // nor more than threads
}

TEST(ThreadCount, ARunHasAThreadPerCoreUnlessTold) {
  const std::pair<int, int> cases[] = {{1, 1}, {3, 3}, {MaxThreads, MaxThreads}, {MaxThreads + 1, MaxThreads}};
  for (const auto& [cores, threads] : cases) {
    TSessionOptions options;
    options.Cores = cores;
    EXPECT_EQ(TSession(options).Simulation().Threads(), threads) << cores;
  }
}

TEST(ThreadCount, APoolTakesOffPartsThatKeepWaitingAndTriesThemAgain) {
  if (UsableCores() < 2) GTEST_SKIP() << "one core";
  TThreadPool pool(2, 2);
  // The second part keeps the first waiting, as a thread that keeps losing
  // its core would.
  int passes = 0;
  for (; passes < 1000 && pool.PartsFor(1000000) == 2; ++passes) {
    pool.Run(2, [](int part) {
      if (part == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
  }
  EXPECT_EQ(pool.PartsFor(1000000), 1) << passes << " passes";
  // The rest of a step that was given two parts still gets both, in turn
  // on the calling thread.
  std::vector<std::pair<int, std::thread::id>> ran;
  pool.Run(2, [&](int part) { ran.emplace_back(part, std::this_thread::get_id()); });
  const std::vector<std::pair<int, std::thread::id>> inTurn{{0, std::this_thread::get_id()},
                                                            {1, std::this_thread::get_id()}};
  EXPECT_EQ(ran, inTurn);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(pool.PartsFor(1000000), 2);
}

}  // namespace
}  // namespace quarnel::testing
