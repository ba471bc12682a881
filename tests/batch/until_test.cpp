// quarnel-batch --until: a stop rule ends the run before --steps, and the
// state it ends at is the state of a run of that many steps, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "batch/frame_names.h"
#include "batch_support.h"

namespace quarnel::batch {
namespace {

using testing::CsvFields;
using testing::Lines;
using testing::ToolTest;
using testing::With;

const std::vector<std::string> Run41 = {"--seed", "7", "--lattice", "41x41", "--steps", "200"};

class UntilTest : public ToolTest {
 protected:
  // The summary row of a run by column name, after checking the exit code.
  std::map<std::string, std::string> Summary(const std::vector<std::string>& args, int exitCode = 0) {
    const auto result = Run(With(args, {"--summary", "s.csv"}));
    EXPECT_EQ(result.ExitCode, exitCode) << result.Err;
    const std::vector<std::string> lines = Lines(Read("s.csv"));
    std::map<std::string, std::string> row;
    if (lines.size() != 2) {
      ADD_FAILURE() << "lines: " << lines.size() << " " << result.Err;
      return row;
    }
    const std::vector<std::string> names = CsvFields(lines[0]);
    const std::vector<std::string> fields = CsvFields(lines[1]);
    for (std::size_t i = 0; i < names.size() && i < fields.size(); ++i) row[names[i]] = fields[i];
    return row;
  }
};

struct TCase {
  std::vector<std::string> Until;
  std::vector<std::string> Run;
  std::string Reason;
  std::string Step;
};

// Each rule, several (the first that holds stops), one that never holds,
// one that holds at the set-up.
const TCase Cases[] = {
    {{"--until", "touches-edge"}, Run41, "touches-edge", "23"},
    {{"--until", "no-growth:3"}, Run41, "no-growth:3", "44"},
    {{"--until", "solid-fraction:0.1"}, Run41, "solid-fraction:0.1", "26"},
    {{"--until", "no-growth:3", "--until=solid-fraction:0.1", "--until", "touches-edge"}, Run41, "touches-edge", "23"},
    {{"--until", "solid-fraction:1"}, Run41, "steps", "200"},
    {{"--until", "touches-edge"}, {"--seed", "7", "--lattice", "2x2", "--steps", "50"}, "touches-edge", "0"},
    // At the very last step: the rule, not the steps, is the reason.
    {{"--until", "touches-edge"}, {"--seed", "7", "--lattice", "41x41", "--steps", "23"}, "touches-edge", "23"},
};

TEST_F(UntilTest, ARuleEndsTheRunInTheStateOfARunOfThatManySteps) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Until.back() + " " + c.Run[3]);
    auto row = Summary(With(With(c.Run, c.Until), {"--dump", "until.txt", "--save", "until.state"}));
    EXPECT_EQ(row["stop_reason"], c.Reason);
    EXPECT_EQ(row["stop_step"], c.Step);
    EXPECT_EQ(row["steps_run"], c.Step);
    EXPECT_EQ(row["exit_status"], "0");
    // The same outputs as a run of as many steps without a rule.
    std::vector<std::string> plain = c.Run;
    plain[5] = c.Step;
    const auto plainRow = Summary(With(plain, {"--dump", "plain.txt", "--save", "plain.state"}));
    EXPECT_EQ(Read("until.txt"), Read("plain.txt"));
    EXPECT_EQ(Read("until.state"), Read("plain.state"));
    EXPECT_EQ(row["potential_sum_hex"], plainRow.at("potential_sum_hex"));
    EXPECT_EQ(row["touches_edge"], plainRow.at("touches_edge"));
    EXPECT_EQ(plainRow.at("stop_reason"), "steps");
  }
}

// The rules look at the state alone: a resumed run stops where the whole
// run stops, and one whose state holds a rule already runs no step.
TEST_F(UntilTest, AResumedRunStopsWhereTheWholeRunStops) {
  ASSERT_EQ(Run(With(Run41, {"--steps", "30", "--save", "at30.state"})).ExitCode, 0);
  auto row = Summary({"--resume", "at30.state", "--steps", "500", "--until", "no-growth:3"});
  EXPECT_EQ(row["stop_reason"], "no-growth:3");
  EXPECT_EQ(row["stop_step"], "44");
  EXPECT_EQ(row["steps_run"], "14");
  std::filesystem::create_directory(Folder / "f");
  row = Summary({"--resume", "at30.state", "--steps", "500", "--until", "touches-edge", "--every", "7", "--measures",
                 "me.csv", "--frames", "f"});
  EXPECT_EQ(row["stop_reason"], "touches-edge");
  EXPECT_EQ(row["stop_step"], "30");
  EXPECT_EQ(row["steps_run"], "0");
  // The state resumed is the one row and frame, each once.
  const std::vector<std::string> measures = Lines(Read("me.csv"));
  ASSERT_EQ(measures.size(), 2u);
  EXPECT_EQ(measures[1].substr(0, 3), "30,");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder / "f"), std::filesystem::directory_iterator()),
            1);
}

// The frames, the movie and the measures end with the state the rule
// stopped at, also between two multiples of --every.
TEST_F(UntilTest, TheLastFrameAndRowAreThoseOfTheStopStep) {
  std::filesystem::create_directory(Folder / "f");
  const auto result = Run(With(Run41, {"--until", "touches-edge", "--every", "5", "--frames", "f", "--movie", "m.gif",
                                       "--measures", "me.csv", "--png", "p.png"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  std::vector<std::string> frames;
  for (const auto& entry : std::filesystem::directory_iterator(Folder / "f")) {
    frames.push_back(entry.path().filename().string());
  }
  std::sort(frames.begin(), frames.end());
  ASSERT_EQ(frames.size(), 6u);  // 0, 5, ..., 20 and 23
  EXPECT_EQ(frames.back(), FrameFileName(23));
  EXPECT_EQ(frames[frames.size() - 2], FrameFileName(20));
  // The last frame is the picture of the state reached.
  EXPECT_EQ(Read("f/" + FrameFileName(23)), Read("p.png"));
  const std::vector<std::string> measures = Lines(Read("me.csv"));
  ASSERT_EQ(measures.size(), 1u + 6u);
  EXPECT_EQ(measures.back().substr(0, 3), "23,");
  EXPECT_EQ(measures[measures.size() - 2].substr(0, 3), "20,");
  // A stop at a multiple of --every takes its frame once.
  std::filesystem::remove_all(Folder / "f");
  std::filesystem::create_directory(Folder / "f");
  ASSERT_EQ(Run(With(Run41, {"--until", "touches-edge", "--every", "23", "--frames", "f", "--measures", "me.csv"}))
                .ExitCode,
            0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder / "f"), std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(Lines(Read("me.csv")).size(), 3u);
}

TEST_F(UntilTest, ARuleThatCannotBeReadIsABadOption) {
  const struct {
    std::string Text;
    std::string Message;
  } cases[] = {
      {"edge", "quarnel-batch: --until wants touches-edge, no-growth:N or solid-fraction:F, not 'edge'"},
      {"no-growth:0", "quarnel-batch: --until no-growth:N wants N a count of steps from 1, not 'no-growth:0'"},
      {"solid-fraction:0,5", "quarnel-batch: --until solid-fraction:F wants F a fraction above 0 and at most 1, "
                             "written with \".\" and at most 15 decimals, not 'solid-fraction:0,5'"},
  };
  for (const auto& c : cases) {
    const auto result = Run({"--until", c.Text, "--dump", "d.txt"});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(Lines(result.Err).at(0), c.Message);
    EXPECT_FALSE(Exists("d.txt"));
  }
  // The help lists every rule, from their table.
  const auto help = Run({"--help"});
  for (const std::string name : {"touches-edge", "no-growth:N", "solid-fraction:F"}) {
    EXPECT_NE(help.Out.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace quarnel::batch
