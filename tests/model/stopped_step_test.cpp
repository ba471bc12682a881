// A long step stopped part-way leaves the session exactly as the step
// before left it, and the run then goes on as if it had never been asked.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "model/dump_text.h"
#include "model/session.h"

namespace quarnel::testing {
namespace {

// Stops at its Nth question, and counts them.
class TStopAt : public TStopRequest {
 public:
  explicit TStopAt(int question) : FQuestion(question) {}
  bool StopWanted(std::int32_t done, std::int32_t total) override {
    EXPECT_LT(done, total);
    return ++Asked == FQuestion;
  }
  int Asked = 0;

 private:
  int FQuestion;
};

class TNeverStop : public TStopRequest {
 public:
  bool StopWanted(std::int32_t, std::int32_t) override { return false; }
};

std::string Dump(const TSession& session) {
  std::ostringstream out;
  WriteDump(out, session.Simulation());
  for (const TSegment& segment : session.Chart().Segments()) {
    out << segment.X1 << ' ' << segment.Y1 << ' ' << segment.X2 << ' ' << segment.Y2 << '\n';
  }
  out << session.Simulation().PrevPotentialSum << '\n';
  return out.str();
}

struct TStopCase {
  const char* Name;
  std::int32_t Columns, Rows;
  const char* Iterations;
  bool Aging;
  int Threads;
  int StopAt;  // the question that stops
};

// Steps long enough to be asked between sub-steps, and lattices big
// enough to be asked within a sub-step's first pass (by part 0 after its
// first stretch); aging on, so that the pass before the diffusion has
// something to take back.
const TStopCase StopCases[] = {
    {"between sub-steps", 40, 30, "400", true, 1, 3},
    {"between sub-steps, threads", 40, 30, "400", true, 2, 2},
    {"within the first pass", 300, 250, "3", true, 1, 1},
    {"within the only sub-step, threads", 400, 350, "2", true, 2, 1},
    {"first question, no aging", 60, 50, "100", false, 1, 1},
};

void PrintTo(const TStopCase& c, std::ostream* out) { *out << c.Name; }

class StoppedStep : public ::testing::TestWithParam<TStopCase> {};

TEST_P(StoppedStep, LeavesTheLastCompletedStepAndGoesOnUnchanged) {
  const TStopCase& c = GetParam();
  TSessionOptions options;
  options.Columns = c.Columns;
  options.Rows = c.Rows;
  options.Seed = 12;
  options.Threads = c.Threads;
  options.Cores = c.Threads;
  options.Text(TField::Iterations) = c.Iterations;
  options.Text(TField::DeathAge) = "3";
  options.Text(TField::Noise) = "0.3";
  options.IsChecked(TCheckBox::Aging) = c.Aging;
  options.IsChecked(TCheckBox::RandomSeed) = true;

  TSession straight(options);
  straight.SetUp();
  TSession stopped(options);
  stopped.SetUp();
  for (int step = 0; step < 6; ++step) {
    straight.Step();
    stopped.Step();
  }
  const std::string before = Dump(stopped);

  TStopAt stop(c.StopAt);
  stopped.SetStopRequest(&stop);
  EXPECT_THROW(stopped.Step(), EStepStopped);
  EXPECT_EQ(stop.Asked, c.StopAt);
  EXPECT_EQ(Dump(stopped), before);

  TNeverStop never;
  stopped.SetStopRequest(&never);
  for (int step = 0; step < 3; ++step) {
    straight.Step();
    stopped.Step();
  }
  EXPECT_EQ(Dump(stopped), Dump(straight));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedStep, ::testing::ValuesIn(StopCases),
                         [](const auto& test) {
                           std::string name = test.param.Name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// A short step is never asked: the request costs it nothing.
TEST(StoppedStep, ShortStepsAreNotAsked) {
  TSessionOptions options;
  options.Seed = 1;
  TSession session(options);
  session.SetUp();
  TStopAt stop(1);
  session.SetStopRequest(&stop);
  for (int step = 0; step < 5; ++step) session.Step();
  EXPECT_EQ(stop.Asked, 0);
  EXPECT_EQ(session.Simulation().StepCount, 5);
}

}  // namespace
}  // namespace quarnel::testing
