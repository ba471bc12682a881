// quarnel-batch --save and --resume: a run cut in two goes on as the run in
// one piece, and a state file that cannot be read stops before anything is
// written.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_options.h"
#include "batch_support.h"

namespace quarnel::batch {
namespace {

using testing::Lines;
using testing::ToolTest;
using testing::With;

// Every output of a run, by the name of its file.
const std::vector<std::string> Outputs = {"--dump",      "d.txt",  "--trace", "t.txt",  "--png", "p.png",
                                          "--chart-png", "c.png",  "--csv",   "r.csv",  "--save", "s.state",
                                          "--summary",   "y.csv"};

// One run and the place to cut it: SetUp holds the options of the start, Before the steps up to
// the saved state and After the steps from there on. ResumingThreads is apart from SetUp because
// the thread count may be given anew with --resume, while set-up options are refused there.
struct TCut {
  const char* Name;
  std::vector<std::string> SetUp;
  int Before;
  int After;
  const char* ResumingThreads;
};

// Runs the tool in a folder of its own and adds what is needed to hold two runs' outputs side by
// side. Both helpers rely on the fixed names in Outputs.
class ResumeTest : public ToolTest {
 protected:
  // The outputs of a run under a prefix of their names.
  void Keep(const std::string& prefix) {
    // Outputs alternates options and file names, so the names stand at the odd places.
    for (std::size_t i = 1; i < Outputs.size(); i += 2) {
      // The files are moved, not copied, so a file the resumed run fails to write is missing and
      // cannot be mistaken for the first run's.
      std::filesystem::rename(Folder / Outputs[i], Folder / (prefix + Outputs[i]));
    }
  }
  // The inputs of the summary: every column before steps.
  std::vector<std::string> SummaryInputs(const std::string& name) const {
    // The summary's second line is its row of values and the first its header; at() throws if
    // either is missing, which fails the test.
    std::vector<std::string> fields = testing::CsvFields(Lines(Read(name)).at(1));
    const std::vector<std::string> header = testing::CsvFields(Lines(Read(name)).at(0));
    // The place of steps in the header is also the number of columns before it, so resizing to it
    // drops steps and all that follows.
    const auto steps = std::find(header.begin(), header.end(), "steps") - header.begin();
    fields.resize(static_cast<std::size_t>(steps));
    return fields;
  }
};

TEST_F(ResumeTest, ARunCutInTwoEndsAsTheRunInOnePiece) {
  // In the first case 30 steps are saved and 40 follow, to be held against 70 in one piece. The
  // third case starts without --threads and resumes with two, so the result must not hang on the
  // thread count, and the last saves a state before any step is taken.
  const TCut cuts[] = {
      {"defaults", {"--lattice", "41x37"}, 30, 40, "1"},
      {"aging, random seeds, noise, three threads",
       {"--lattice", "45x40", "--aging", "--random-seed", "--death-age", "20", "--noise", "0.9", "--threads", "3"},
       45, 35, "3"},
      {"just the field", {"--lattice", "30x30", "--field", "--multiplier", "6"}, 10, 25, "2"},
      {"thin lattice", {"--lattice", "1x50", "--aging", "--death-age", "7"}, 12, 20, "1"},
      {"comma", {"--lattice", "33x33", "--decimal-symbol", ",", "--threshold", "0,1", "--noise", "0,3"}, 20, 20, "1"},
      {"nothing after the set-up", {"--lattice", "20x20"}, 0, 15, "1"},
  };
  for (const TCut& cut : cuts) {
    SCOPED_TRACE(cut.Name);
    // The seed goes to the straight run and to the one that is saved. The resumed run gets none,
    // so it has to go on from what the state file holds.
    const std::vector<std::string> seeded = With({"--seed", "31"}, cut.SetUp);
    ASSERT_EQ(Run(With(With(seeded, {"--steps", std::to_string(cut.Before + cut.After)}), Outputs)).ExitCode, 0);
    // Has to come before the resumed run, which writes to the same names.
    Keep("straight-");
    ASSERT_EQ(Run(With(seeded, {"--steps", std::to_string(cut.Before), "--save", "first.state"})).ExitCode, 0);
    const auto resumed = Run(With({"--resume", "first.state", "--steps", std::to_string(cut.After), "--threads",
                                   cut.ResumingThreads},
                                  Outputs));
    ASSERT_EQ(resumed.ExitCode, 0) << resumed.Err;
    // The state saved at the end is compared too, so a resumed run can itself be saved and carried
    // on. The two CSV files are left to the checks below, as they are not expected to be equal
    // whole.
    for (const char* file : {"d.txt", "t.txt", "p.png", "c.png", "s.state"}) {
      // Compared inside EXPECT_TRUE, so that a mismatch names the file and does not print both
      // contents in full.
      EXPECT_TRUE(Read(file) == Read(std::string("straight-") + file)) << file;
    }
    // The CSV holds the steps since the resume: the last rows of the run in one piece.
    const std::vector<std::string> rows = Lines(Read("r.csv"));
    std::vector<std::string> straightRows = Lines(Read("straight-r.csv"));
    // Keeps the header and the last After rows, 40 of them in the first case.
    straightRows.erase(straightRows.begin() + 1, straightRows.end() - cut.After);
    EXPECT_EQ(rows, straightRows);
    EXPECT_EQ(SummaryInputs("y.csv"), SummaryInputs("straight-y.csv"));
  }
}

TEST_F(ResumeTest, SetUpOptionsCannotGoWithAStateFile) {
  ASSERT_EQ(Run({"--lattice", "5x5", "--steps", "3", "--save", "s.state"}).ExitCode, 0);
  // Each value is joined with "=", so that every case is a single argument and fits the same call.
  for (const char* option : {"--lattice=4x4", "--seed=3", "--noise=0.1", "--aging", "--decimal-symbol=,"}) {
    const auto result = Run({"--resume", "s.state", option});
    EXPECT_EQ(result.ExitCode, 2) << option;
    EXPECT_NE(result.Err.find("cannot go with --resume"), std::string::npos) << result.Err;
  }
  EXPECT_THROW(ParseOptions(std::vector<std::string_view>{"--save", "-"}, "."), EUsageError);
}

TEST_F(ResumeTest, AStateFileThatCannotBeReadStopsBeforeAnyOutput) {
  ASSERT_EQ(Run({"--seed", "2", "--lattice", "6x5", "--steps", "9", "--save", "s.state"}).ExitCode, 0);
  const std::string valid = Read("s.state");
  std::ofstream(Folder / "d.txt") << "old";
  const auto write = [this](const std::string& name, const std::string& text) {
    std::ofstream(Folder / name, std::ios::binary) << text;
  };
  // Where the cut falls depends on the length of the file, so the message expected below stops
  // short of the line number.
  write("cut.state", valid.substr(0, valid.size() / 2));
  // The whole first line is replaced; the text from its line break on stays as saved.
  write("version.state", "quarnel-state 9" + valid.substr(valid.find('\n')));
  std::string edited = valid;
  // The text searched for is 10 characters long with its line break, so the character replaced is
  // the first one after "cell 3 2 ". The line break ties the match to the start of a line.
  edited.replace(edited.find("\ncell 3 2 ") + 10, 1, "5");
  write("edited.state", edited);
  const std::vector<std::string> edits = Lines(edited);
  // The place in the vector counts from 0 and the lines of a message from 1, hence the + 1.
  const auto editedLine = std::find_if(edits.begin(), edits.end(), [](const std::string& line) {
                            return line.starts_with("cell 3 2 ");
                          }) - edits.begin() + 1;
  const std::pair<const char*, std::string> cases[] = {
      {"cut.state", "cut.state: line "},
      {"version.state", "version.state: line 1: "},
      {"edited.state", "edited.state: line " + std::to_string(editedLine) + ": a state"},
      {"missing.state", "--resume missing.state: cannot be opened (No such file or directory)"},
      {".", "--resume .: a folder, not a state file"},
  };
  for (const auto& [name, message] : cases) {
    const auto result = Run({"--resume", name, "--dump", "d.txt", "--save", "s2.state"});
    // A bad input ends with 2, unlike an output that cannot be written, which ends with 1.
    EXPECT_EQ(result.ExitCode, 2) << name;
    EXPECT_NE(result.Err.find("quarnel-batch: " + message), std::string::npos) << result.Err;
    // The old text is still there, so d.txt was not even opened for writing, which would have
    // emptied it.
    EXPECT_EQ(Read("d.txt"), "old");
    EXPECT_FALSE(Exists("s2.state"));
  }
}

TEST_F(ResumeTest, TheMemoryCheckTakesTheFilesLattice) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no limit leaves it room to start";
#endif
  ASSERT_EQ(Run({"--lattice", "3x3", "--steps", "1", "--save", "s.state"}).ExitCode, 0);
  std::string large = Read("s.state");
  // "lattice 3 3" is 11 characters long. Only the size is changed, so the file claims 100 million
  // cells but holds the lines of nine.
  large.replace(large.find("lattice 3 3"), 11, "lattice 10000 10000");
  std::ofstream(Folder / "large.state") << large;
  // Long enough to hold the cells of its lattice, with no disk spent on them.
  std::filesystem::resize_file(Folder / "large.state", 2'000'000'000);
  // The limit on address space leaves 15 bytes for each of the 100 million cells, before anything
  // else the program needs.
  const auto result = Run({"--resume", "large.state"}, "LC_ALL=C prlimit --as=1500000000");
  EXPECT_EQ(result.ExitCode, 4);
  // The message has to name the size from the file; the default lattice, 101x101, would mean that
  // the check ran before the file's size was known.
  EXPECT_NE(result.Err.find("a 10000x10000 lattice"), std::string::npos) << result.Err;
}

}  // namespace
}  // namespace quarnel::batch
