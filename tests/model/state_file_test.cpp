// Saved runs: a run saved and opened again goes on exactly as the run that
// never stopped, and a file that was cut, edited or mangled is refused with
// its line, leaving the run that was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <limits>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "extended_values.h"
#include "model/number_text.h"
#include "model/session.h"
#include "model/state_file.h"
#include "model/totals_csv.h"
#include "model/version.h"

namespace quarnel::testing {
namespace {

// What a run shows: its state file (every cell exact, counters, texts,
// seeds, chart requests), its picture, and the CSV rows of its last steps.
struct TShown {
  std::string State;
  std::vector<std::uint32_t> Pixels;
  std::vector<std::string> CsvRows;

};

// The saved text doubles as the equality test for sessions: two runs count as the same when they
// save the same bytes.
std::string Saved(const TSession& session) {
  std::ostringstream out;
  session.Save(out);
  return out.str();
}

TShown Shown(const TSession& session, std::size_t lastRows) {
  TShown shown{Saved(session), {}, {}};
  const TLatticePicture& picture = *session.Simulation().Picture();
  // The pixels are copied out, so the result does not depend on the picture once the session steps
  // on or goes away. Both sides are widened before they are multiplied.
  shown.Pixels.assign(picture.Pixels(), picture.Pixels() + static_cast<std::size_t>(picture.Width()) *
                                                               static_cast<std::size_t>(picture.Height()));
  const std::vector<TStepTotals>& rows = session.History().Rows();
  // The subtraction is unsigned, so the count is capped first. With 4 rows and 10 wanted, the loop
  // starts at 4 - 4 = 0 instead of wrapping round.
  for (std::size_t i = rows.size() - std::min(lastRows, rows.size()); i < rows.size(); ++i) {
    shown.CsvRows.push_back(CsvRow(rows[i]));
  }
  return shown;
}

void Steps(TSession& session, int steps) {
  for (int k = 0; k < steps; ++k) session.Step();
}

// One way to split a run. Options edits the common options, and the thread counts before and after
// the save may differ, since the result must not depend on them.
struct TContinuedRun {
  const char* Name;
  std::function<void(TSessionOptions&)> Options;
  int Before;  // steps before the save
  int After;   // steps after it
  int SavingThreads;
  int ResumingThreads;
  bool NewSetupAfter = false;  // a new setup once opened, before the steps after
};

// GoogleTest finds this by argument lookup and shows the name instead of the raw bytes of the
// struct.
void PrintTo(const TContinuedRun& run, std::ostream* out) { *out << run.Name; }

class ContinuedRun : public ::testing::TestWithParam<TContinuedRun> {};

// Three sessions take part. One runs straight through, a second runs up to the save, and a third
// loads that text and takes the remaining steps. The third must end where the first does.
TEST_P(ContinuedRun, GoesOnAsTheRunThatNeverStopped) {
  const TContinuedRun& run = GetParam();
  TSessionOptions options;
  options.Seed = 77;
  options.KeepHistory = true;
  run.Options(options);

  // Set after the case's own edits. The straight and the saving session share these options, seed
  // included, so they are identical up to the save.
  options.Threads = run.SavingThreads;
  options.Cores = run.SavingThreads;
  TSession straight(options);
  straight.SetUp();
  Steps(straight, run.Before);
  // The straight run makes its new set-up at the same point as the resumed one. Elsewhere the two
  // would draw from the seeds in a different order.
  if (run.NewSetupAfter) straight.NewSetup();
  Steps(straight, run.After);

  TSession saving(options);
  saving.SetUp();
  Steps(saving, run.Before);
  std::istringstream file(Saved(saving));

  // A session of other options: the file brings its own.
  TSessionOptions other;
  // The CSV rows compared below are taken from the history, so the resumed session has to keep one
  // as well.
  other.KeepHistory = true;
  other.Threads = run.ResumingThreads;
  other.Cores = run.ResumingThreads;
  // Differs on purpose from the comma case. There the texts "0,3" and "0,7" convert after the load
  // only if the decimal symbol came from the file.
  other.DecimalSymbol = ".";
  TSession resumed(other);
  resumed.Load(file);
  // Checked before any step, so that a value lost in loading shows up here and not as a later
  // drift. The stream still holds its whole text after being read.
  EXPECT_EQ(Saved(resumed), file.str());
  if (run.NewSetupAfter) resumed.NewSetup();
  Steps(resumed, run.After);

  // Asks for the rows of the steps after the save, the stretch that both sessions have run
  // themselves.
  const TShown shown = Shown(resumed, static_cast<std::size_t>(run.After));
  const TShown expected = Shown(straight, static_cast<std::size_t>(run.After));
  // Compared as plain booleans, so that a mismatch does not print two whole state files or
  // pictures.
  EXPECT_TRUE(shown.State == expected.State);
  EXPECT_TRUE(shown.Pixels == expected.Pixels);
  EXPECT_EQ(shown.CsvRows, expected.CsvRows);
  EXPECT_EQ(resumed.Chart().Requests().size(), straight.Chart().Requests().size());
  // The seed of the last set-up must agree too. It matters most where a new set-up follows the
  // load.
  EXPECT_EQ(resumed.SetupSeed(), straight.SetupSeed());
}

// The numbers after the options are the steps before the save, the steps after it, the saving
// threads and the resuming threads.
const TContinuedRun ContinuedRuns[] = {
    {"Defaults", [](TSessionOptions&) {}, 30, 40, 1, 1},
    {"RightAfterTheSetUp", [](TSessionOptions&) {}, 0, 25, 1, 1},
    {"AgingRandomSeedsAndNoiseOnThreeThreads",
     [](TSessionOptions& o) {
       o.Columns = 61;
       o.Rows = 47;
       o.IsChecked(TCheckBox::Aging) = true;
       o.IsChecked(TCheckBox::RandomSeed) = true;
       // A death age of 25 falls inside the 60 steps before the save, so ages have already
       // mattered when the file is written.
       o.Text(TField::DeathAge) = "25";
       o.Text(TField::Noise) = "0.9";
     },
     60, 50, 3, 3},
    {"SavedOnOneThreadGoesOnOnThree",
     [](TSessionOptions& o) {
       // The noise and the random seed cell must come out the same when one thread's work is taken
       // up by three.
       o.Columns = 40;
       o.Rows = 40;
       o.IsChecked(TCheckBox::RandomSeed) = true;
       o.Text(TField::Noise) = "0.8";
     },
     35, 35, 1, 3},
    {"JustTheField",
     [](TSessionOptions& o) {
       o.Columns = 50;
       o.Rows = 30;
       o.IsChecked(TCheckBox::JustTheField) = true;
       o.Text(TField::Multiplier) = "7";
     },
     20, 30, 1, 1},
    {"ThinLattice",
     [](TSessionOptions& o) {
       // With one column, the left and right neighbours of a cell wrap onto the cell itself.
       o.Columns = 1;
       o.Rows = 57;
       o.IsChecked(TCheckBox::Aging) = true;
       o.Text(TField::DeathAge) = "9";
     },
     15, 30, 1, 1},
    {"CommaDecimalSymbol",
     [](TSessionOptions& o) {
       o.Columns = 45;
       o.Rows = 45;
       o.DecimalSymbol = ",";
       o.Text(TField::Noise) = "0,3";
       o.Text(TField::Diffusion) = "0,7";
       o.Text(TField::Iterations) = "3";
     },
     10, 30, 1, 1},
    {"AcrossTheLastPlottedStep",
     [](TSessionOptions& o) {
       // The run is saved at step 495 and ends at 507, so the end of plotting falls in the resumed
       // part.
       o.Columns = 12;
       o.Rows = 9;
       o.IsChecked(TCheckBox::Aging) = true;
       o.Text(TField::DeathAge) = "40";
     },
     495, 12, 1, 1},
    {"NewSetupAfterwardsGoesOnWithTheSeeds",
     [](TSessionOptions& o) {
       // The set-up after the load draws a random seed cell. It matches the straight run only if
       // the file also carries how far the seeds had been used.
       o.Columns = 30;
       o.Rows = 30;
       o.IsChecked(TCheckBox::RandomSeed) = true;
     },
     20, 20, 1, 1, true},
};

// The case names become part of the test names, which is why they consist of letters alone.
INSTANTIATE_TEST_SUITE_P(StateFile, ContinuedRun, ::testing::ValuesIn(ContinuedRuns),
                         [](const auto& run) { return std::string(run.param.Name); });

// The chart's curve rises and falls every step on one dying cell, so that
// its end lies after every count of plots and clears: each save reads back.
// (An optimiser that vectorises the search for that end once got it wrong
// after a multiple of four steps.)
TEST(StateFile, FindsTheCurvesEndAfterAnyStep) {
  TSessionOptions options;
  options.Seed = 1;
  // On a single cell the potential sum is that cell's own potential, so its death moves the whole
  // curve.
  options.Columns = 1;
  options.Rows = 1;
  options.IsChecked(TCheckBox::Aging) = true;
  options.Text(TField::DeathAge) = "1";
  TSession session(options);
  session.SetUp();
  // The save comes before the step, so the counts 0 to 24 are covered, among them 0, 4, 8 and the
  // further multiples of four.
  for (int step = 0; step <= 24; ++step) {
    std::istringstream file(Saved(session));
    TSession resumed(options);
    // Loading checks that the stored previous sum lies where the chart's curve ends. A wrong end
    // would therefore surface as a refusal here.
    EXPECT_NO_THROW(resumed.Load(file)) << "saved after " << step << " steps";
    EXPECT_EQ(resumed.Simulation().PrevPotentialSum, session.Simulation().PrevPotentialSum);
    session.Step();
  }
}

// A small run of every kind of line, for editing.
std::string SmallRunFile() {
  // The options are fixed, seed included, because the edits below rely on what this file holds: 5
  // x 4 cells, the steps taken and the seeds drawn.
  TSessionOptions options;
  options.Seed = 5;
  options.Columns = 5;
  options.Rows = 4;
  options.IsChecked(TCheckBox::Aging) = true;
  options.IsChecked(TCheckBox::RandomSeed) = true;
  options.Text(TField::DeathAge) = "6";
  options.Text(TField::Noise) = "0.9";
  TSession session(options);
  session.SetUp();
  Steps(session, 8);
  // The second set-up separates what counts from the last set-up, 12 steps, from what the session
  // did before.
  session.NewSetup();
  Steps(session, 12);
  // The tab and the backslash force both kinds of escape into the file. No step may follow here,
  // since this text does not convert to a number.
  session.SetText(TField::Threshold, "a\tb\\");  // read at the next step only
  return Saved(session);
}

// Line ends are dropped, and a last line without one still counts. An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Undoes Lines for a text that ends in a line break, as the saved files do, so that an unedited
// list joins back to the same bytes.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::size_t LineOf(const std::vector<std::string>& lines, std::string_view start) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(start)) return i;
  }
  ADD_FAILURE() << "no line starts with " << start;
  return 0;
}

TEST(StateFile, TextsWithControlCharactersAndBackslashesComeBack) {
  const std::string file = SmallRunFile();
  // In the file the tab is spelled \x09 and the backslash is doubled. The line breaks on both
  // sides of the search text pin the whole line.
  EXPECT_NE(file.find("\ntext E_thresh a\\x09b\\\\\n"), std::string::npos);
  TSession session(TSessionOptions{});
  std::istringstream in(file);
  session.Load(in);
  EXPECT_EQ(session.Texts().FieldText(TField::Threshold), "a\tb\\");
  EXPECT_EQ(Saved(session), file);
}

TEST(StateFile, NamesTheProgramInACommentThatFilesMayLackOrRepeat) {
  const std::vector<std::string> written = Lines(SmallRunFile());
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written[1], "# written by Quarnel " + std::string(ProgramVersion()));
  std::vector<std::string> without = written;
  without.erase(without.begin() + 1);
  std::vector<std::string> more = written;
  more.insert(more.begin() + 1, "# kept for the course of 3 March");
  for (const auto& lines : {without, more}) {
    TSession session(TSessionOptions{});
    std::istringstream in(Joined(lines));
    session.Load(in);
    // Both variants save back as the original. A comment is skipped on reading and written afresh
    // on saving, so an extra one is not carried along.
    EXPECT_EQ(Saved(session), Joined(written));
  }
}

// One edit of the valid file and the refusal it must cause. The expected line number is not
// stored, since it follows from where the edit was made.
struct TEdit {
  const char* What;
  const char* LineStart;  // the line edited: the first that starts so
  const char* NewLine;    // null: the line goes
  const char* Message;    // a part of the refusal
};

TEST(StateFile, RefusesEditsWithTheLineAndKeepsTheRunThere) {
  // The prefix has 13 bytes and 2^24 = 16777216 digits follow, so the line is 13 bytes over the
  // limit. The string has its own variable because the table keeps a pointer into it.
  const std::string tooLong = "text E_noise " + std::string(std::size_t{1} << 24, '1');
  // A removed line is reported where its successor now stands. Without "cell 2 1", the reader
  // finds "cell 3 1" in that place and names the cell it expected, column 2, row 1. Without "end",
  // the reported line lies one past the last.
  const TEdit edits[] = {
      {"another version", "quarnel-state", "quarnel-state 2", "another version"},
      {"not a state file", "quarnel-state", "steps 4", "not a state file"},
      {"a lattice beyond the largest", "lattice", "lattice 5 10001", "the row count"},
      {"no lattice", "lattice", "lattice 0 4", "the column count"},
      // Read no further than a file can hold.
      {"a lattice the file is too short for", "lattice", "lattice 7000 3000", "too short for a lattice of 7000 x 3000"},
      {"a line longer than any written", "text E_noise", tooLong.c_str(), "a line longer than 16777216 bytes"},
      {"a state of 2", "cell 2 1 ", "cell 2 1 2 0x0p+0 0 12 0", "a state"},
      {"a NaN potential", "cell 2 1 ", "cell 2 1 0 nan 0 12 0", "a potential"},
      {"a potential in another spelling", "cell 2 1 ", "cell 2 1 0 0x8.0p-3 0 12 0", "a potential"},
      {"an age beyond 32 bits", "cell 2 1 ", "cell 2 1 0 0x0p+0 0 2147483648 0", "an age"},
      {"a step count beyond 32 bits", "steps", "steps 4294967296", "the step count"},
      {"a cell out of place", "cell 2 1 ", "cell 1 2 0 0x0p+0 0 12 0", "column 2, row 1"},
      {"a cell too few", "cell 2 1 ", nullptr, "column 2, row 1"},
      {"a cell too many", "end", "cell 0 4 0 0x0p+0 0 12 0", "\"end\""},
      {"a missing end", "end", nullptr, "ends here"},
      {"a text of the wrong field", "text E_death", "text E_noise 6", "E_death"},
      {"a bad escape", "text E_death", "text E_death 6\\q", "backslash"},
      {"a check box of 2", "check Cb_rand", "check Cb_rand 2", "a check box"},
      {"a seed neither given nor clock", "seed", "seed 5 3 maybe", "given"},
      {"an infinite constant", "setup", "setup 4 inf 1.8p+0", "the diffusion constant"},
      {"a set-up value too few", "setup", "setup 4 1p+0", "expected 3 values, found 2"},
      {"a set-up value too many", "setup", "setup 4 1p+0 1.8p+0 1p+0", "expected 3 values, found 4"},
      {"sub-steps beyond 32 bits", "setup", "setup 2147483648 1p+0 1.8p+0", "the diffusion sub-steps"},
      {"an interface constant in decimal", "setup", "setup 4 1p+0 1.5", "the interface constant"},
      {"a second multiplier", "multiplier", "multiplier 1p+1 1p+1", "the multiplier must be"},
      {"a second step count", "steps", "steps 3 3", "the step count must be"},
      {"the previous sum before the multiplier", "multiplier", "previous-sum 0", "expected \"multiplier ...\""},
      {"an unknown chart request", "request plot", "request draw 1 2", "unknown chart request"},
      {"a chart value beyond 32 bits", "request plot", "request plot 0 0 0 99999999999", "a chart value"},
      {"a blank too many", "previous-sum", "previous-sum  3", "the previous sum"},
      {"a carriage return", "multiplier", "multiplier 1p+1\r", "the multiplier"},
      // Only what this program writes: the decimal symbol every front end
      // takes, and numbers in the one spelling it writes them in.
      {"a digit as decimal symbol", "decimal-symbol", "decimal-symbol 5", "cannot be a digit"},
      {"an exponent letter as decimal symbol", "decimal-symbol", "decimal-symbol e", "cannot be a digit"},
      {"a blank as decimal symbol", "decimal-symbol", "decimal-symbol  ", "cannot be a digit"},
      {"two characters as decimal symbol", "decimal-symbol", "decimal-symbol ab", "wants one character"},
      {"no decimal symbol", "decimal-symbol", "decimal-symbol ", "wants one character"},
      {"a check box of 01", "check Cb_aging", "check Cb_aging 01", "a check box"},
      {"a step count with a leading zero", "steps", "steps 03", "the step count"},
      {"a minus zero", "cell 2 1 ", "cell 2 1 0 0x0p+0 -0 12 0", "a birth step"},
      {"a plus sign", "steps", "steps +3", "the step count"},
      {"a constant in another spelling", "setup", "setup 4 1.0p+0 1.8p+0", "the diffusion constant"},
      // Values that contradict each other: 13 seeds drawn allow at most
      // 12 steps since the set-up, and the curve ends at the previous sum.
      {"no seed drawn", "seed", "seed 5 0 given", "the seeds drawn"},
      {"more steps than seeds drawn", "steps", "steps -1", "the step count -1 contradicts the 13 seeds"},
      {"an age beyond the steps", "cell 2 1 ", "cell 2 1 0 0x0p+0 0 13 0", "the age 13"},
      {"a birth step beyond the steps", "cell 2 1 ", "cell 2 1 0 0x0p+0 -7 0 0", "the birth step -7"},
      {"a previous sum off the curve", "previous-sum", "previous-sum 123456789", "where the chart's curve ends"},
  };
  const std::vector<std::string> valid = Lines(SmallRunFile());
  for (const TEdit& edit : edits) {
    SCOPED_TRACE(edit.What);
    // Every edit starts from a fresh copy, so that one fault at a time is in the file.
    std::vector<std::string> lines = valid;
    const std::size_t index = LineOf(lines, edit.LineStart);
    if (edit.NewLine != nullptr) lines[index] = edit.NewLine;
    else lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));

    // The run already there differs from the file in seed, size and steps, so even a partly
    // applied load would change what it saves.
    TSessionOptions options;
    options.Seed = 9;
    options.Columns = 7;
    options.Rows = 3;
    TSession session(options);
    session.SetUp();
    Steps(session, 3);
    const std::string before = Saved(session);
    std::istringstream in(Joined(lines));
    try {
      session.Load(in);
      // Reached when the edited file was accepted.
      ADD_FAILURE() << "read";
    } catch (const EStateFileError& error) {
      EXPECT_EQ(error.Line(), static_cast<std::int64_t>(index) + 1) << error.what();
      // Searching backwards from position 0 can match at the very start only, so this tests a
      // prefix.
      EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(index + 1) + ": ", 0), 0u) << error.what();
      EXPECT_NE(std::string(error.what()).find(edit.Message), std::string::npos) << error.what();
    }
    // The load is all or nothing: after a refusal the session saves exactly the bytes it saved
    // before.
    EXPECT_EQ(Saved(session), before);
  }
}

TEST(StateFile, TheLatticeIsCheckedBeforeAnyCellIsKept) {
  std::istringstream in(SmallRunFile());
  std::int32_t columns = 0, rows = 0;
  // The reader passes the size, columns first, to this callback. What the callback throws must
  // come out of ReadState unchanged, which lets a caller turn down a size for reasons of its own.
  const auto refuse = [&](std::int32_t c, std::int32_t r) {
    columns = c;
    rows = r;
    throw std::runtime_error("too large");
  };
  EXPECT_THROW(ReadState(in, refuse), std::runtime_error);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(rows, 4);
}

// Random cuts, flipped characters and swapped or doubled lines of a valid
// file: each is refused with a line of the file, or read as a run that
// goes on and saves as it was read.
TEST(StateFile, MangledFilesAreRefusedOrReadWithoutFault) {
  const std::string valid = SmallRunFile();
  const std::vector<std::string> validLines = Lines(valid);
  // The seed is fixed and the standard defines this generator's output, so each test run mangles
  // the file in the same ways.
  std::mt19937_64 random(20240611);
  // Gives 0 to n - 1. The count must not be 0, since the remainder would then be undefined.
  const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  int refused = 0;
  // The four kinds of damage take turns, 750 times each.
  for (int k = 0; k < 3000; ++k) {
    std::string mangled;
    switch (k % 4) {
      case 0:
        // The length stays below the full size, so at least the last byte is missing. An empty
        // file can occur too.
        mangled = valid.substr(0, below(valid.size()));
        break;
      case 1: {
        mangled = valid;
        // One to three bytes change. Half of them come from the 18 characters that numbers and
        // separators use, which gets further into the parser than arbitrary bytes would.
        for (std::size_t flips = 1 + below(3); flips > 0; --flips) {
          mangled[below(mangled.size())] = static_cast<char>(below(2) ? "0123456789-+. xpe\n"[below(18)] : below(256));
        }
        break;
      }
      case 2: {
        std::vector<std::string> lines = validLines;
        // Both picks may hit the same line or equal lines, which leaves the file valid.
        std::swap(lines[below(lines.size())], lines[below(lines.size())]);
        mangled = Joined(lines);
        break;
      }
      default: {
        std::vector<std::string> lines = validLines;
        const std::size_t from = below(lines.size());
        // Puts a second copy of one line in front of a randomly picked one. Inserting an element
        // of the same vector is allowed, even if the storage moves.
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(below(lines.size())), lines[from]);
        mangled = Joined(lines);
      }
    }
    TSessionOptions options;
    options.Seed = 1;
    options.Columns = 3;
    options.Rows = 2;
    TSession session(options);
    session.SetUp();
    const std::string before = Saved(session);
    std::istringstream in(mangled);
    try {
      session.Load(in, [](std::int32_t columns, std::int32_t rows) {
        // A changed digit can ask for a huge lattice, so the test sets a small bound. The product
        // is taken in 64 bits. Throwing the reader's own error type lets the handler below count
        // it as a refusal.
        if (static_cast<std::int64_t>(columns) * rows > 1000) throw EStateFileError(2, "too large for the test");
      });
    } catch (const EStateFileError& error) {
      ++refused;
      EXPECT_GE(error.Line(), 1);
      EXPECT_LE(error.Line(), static_cast<std::int64_t>(Lines(mangled).size()) + 1) << error.what();
      EXPECT_EQ(Saved(session), before);
      continue;
    }
    // The comparison is with the session's own save, not with the mangled text, because a doubled
    // comment line is accepted but not written back. Saving, loading and saving again must give
    // the same bytes.
    const std::string read = Saved(session);
    std::istringstream again(read);
    TSession reopened(options);
    reopened.Load(again);
    EXPECT_EQ(Saved(reopened), read);
    try {
      // Steps an accepted run to show that its values can be worked with. An error of the
      // program's own type is a proper outcome.
      Steps(session, 3);
    } catch (const Exception&) {
      // An edited text may not convert, or an edited value overflow: as in any run.
    }
  }
  // Most mangled files must be refused; some edits (a digit of a potential,
  // a swapped pair of equal lines) still make a run.
  EXPECT_GT(refused, 2000);
}

// The state file's doubles: std::to_chars's hexadecimal spelling, written
// from the bits, and read back in that spelling only.
TEST(DoubleHex, WritesTheShortestExactSpellingAndReadsOnlyThat) {
  // Subnormal values keep the exponent -1022 and start with 0. The smallest one is 16^-13 *
  // 2^-1022 = 2^-1074, hence thirteen digits after the point.
  const struct {
    double Value;
    const char* Text;
  } cases[] = {
      {1.0, "1p+0"},
      {-2.0, "-1p+1"},
      {1.5, "1.8p+0"},
      {0.1, "1.999999999999ap-4"},
      {0.0, "0p+0"},
      {-0.0, "-0p+0"},
      {std::numeric_limits<double>::max(), "1.fffffffffffffp+1023"},
      {std::numeric_limits<double>::min(), "1p-1022"},
      {std::numeric_limits<double>::denorm_min(), "0.0000000000001p-1022"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DoubleHex(c.Value), c.Text);
    const std::optional<double> back = ParseDoubleHex(c.Text);
    ASSERT_TRUE(back.has_value()) << c.Text;
    // The sign is compared separately, because -0.0 == 0.0 holds.
    EXPECT_EQ(std::signbit(*back), std::signbit(c.Value)) << c.Text;
    EXPECT_EQ(*back, c.Value) << c.Text;
  }
  // Many of these denote a representable value in a spelling that is not written. "2p+0" should be
  // "1p+1", for example, and "0.8p-1021" is 2^-1022, written "1p-1022". Accepting them would break
  // the rule that a loaded file saves back unchanged.
  for (const char* other : {"1.0p+0", "0x1p+0", "2p+0", "1p+01", "1.p+0", "1p+1024", "0.8p-1021", "inf", "nan", "",
                            "1P+0", "1.8p+0 "}) {
    EXPECT_FALSE(ParseDoubleHex(other).has_value()) << other;
  }
}

TEST(HexReal, EveryValueComesBackInTheSpellingItWasWrittenIn) {
  // The table goes to the edges of the format: both zeros, the largest finite values, the smallest
  // normal, the smallest and largest subnormal and both infinities.
  const TExtended values[] = {TExtended(0),      -TExtended(0),     TExtended(1),       TExtended(-3),
                              TExtended(0.1),    MaxFinite(),       -MaxFinite(),       SmallestNormal(),
                              SmallestDenormal(), X87(0x0000, 0x7FFFFFFFFFFFFFFFull), X87(0x7FFF, IntegerBit),
                              X87(0xFFFF, IntegerBit), TExtended(1) / TExtended(3)};
  for (const TExtended value : values) {
    const std::string text = HexReal(value);
    const std::optional<TExtended> read = ParseHexReal(text);
    ASSERT_TRUE(read) << text;
    // Compares bits, so a zero that lost its sign would fail.
    EXPECT_TRUE(SameBits(*read, value)) << text;
  }
  // For a NaN only the kind of value is checked, not its bits.
  EXPECT_TRUE(IsNan(*ParseHexReal("nan")));
  // The leading digit carries the top significand bit, so 1 is written as 0x8p-3, since 8 / 8 = 1.
  // "0x4p-2" is also 1 but is refused. Sixteen digits after the point would need 4 + 64 = 68 bits,
  // more than the 64 there are.
  for (const char* other : {"", "0x", "0x8", "8p-3", "+0x8p-3", "0x8p-3 ", "0x8.p-3", "0x8.0p-3", "0x10p-3", "0x8P-3",
                            "0x8p3", "0x4p-2", "0x0p-3", "0x0.8p-16384", "0x8p+16385", "0x8p-16386", "0xg8p-3",
                            "0x8.0000000000000001p-3", "Inf", "-nan(0x1)"}) {
    EXPECT_FALSE(ParseHexReal(other)) << other;
  }
}

}  // namespace
}  // namespace quarnel::testing
