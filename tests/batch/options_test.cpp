// The command line of quarnel-batch: what it takes and what it turns away.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "batch/batch_options.h"

namespace quarnel::batch {
namespace {

// Command lines are parsed in the test process, without starting the tool, and the resulting
// TBatchOptions are read back field by field. Parse fixes the decimal symbol of the regional
// settings at a point, which holds unless the arguments name another. Accepted lines are checked
// for their values, refused ones for EUsageError, and the usage text for the options, captions and
// defaults it has to show.
TBatchOptions Parse(std::vector<std::string_view> args) { return ParseOptions(args, "."); }

TEST(BatchOptions, NothingGivenMeansTheWindowsStart) {
  // A comma is handed in here, unlike in Parse, so that the check of DecimalSymbol shows the
  // argument is really taken over.
  const TBatchOptions options = ParseOptions({}, ",");
  EXPECT_EQ(options.Steps, 500);
  EXPECT_EQ(options.Columns, 101);
  EXPECT_EQ(options.Rows, 101);
  for (const TCheckBoxInfo& box : CheckBoxes) EXPECT_FALSE(options.IsChecked(box.Box)) << box.Name;
  EXPECT_FALSE(options.Seed.has_value());
  EXPECT_EQ(options.DecimalSymbol, ",");  // the regional settings'
  EXPECT_FALSE(options.Threads.has_value());
  for (const TFieldInfo& field : Fields) EXPECT_FALSE(options.Text(field.Field).has_value()) << field.Name;
  // An empty path means that the output was not asked for, which is why an empty name on the
  // command line is refused further down.
  for (const std::string& path : options.Paths) EXPECT_TRUE(path.empty()) << path;
}

TEST(BatchOptions, EachTextOptionFillsItsField) {
  const std::pair<const char*, TField> cases[] = {
      {"--iterations", TField::Iterations},   {"--diffusion", TField::Diffusion},
      {"--interface-const", TField::InterfaceConst}, {"--death-age", TField::DeathAge},
      {"--threshold", TField::Threshold},     {"--interface-size", TField::InterfaceSize},
      {"--noise", TField::Noise},          {"--multiplier", TField::Multiplier},
  };
  for (const auto& [name, field] : cases) {
    // The spaces around the text have to survive, so nothing may trim it on the way.
    const TBatchOptions options = Parse({name, " text "});
    ASSERT_TRUE(options.Text(field).has_value()) << name;
    EXPECT_EQ(*options.Text(field), " text ") << name;
    // The other fields have to stay unset, which catches an option that fills a second field
    // besides its own.
    for (const TFieldInfo& other : Fields) {
      if (other.Field == field) continue;
      EXPECT_FALSE(options.Text(other.Field).has_value()) << name << " " << other.Name;
    }
  }
}

TEST(BatchOptions, TextsAreTakenAsTheyStand) {
  // Whether a text converts is the model's business, at its moment; a
  // leading "-" is part of the text, not another option.
  EXPECT_EQ(*Parse({"--death-age", "-1"}).Text(TField::DeathAge), "-1");
  // An option that needs a value takes the next argument whatever it looks like, so --noise is the
  // threshold's text here.
  EXPECT_EQ(*Parse({"--threshold", "--noise"}).Text(TField::Threshold), "--noise");
  // An empty text counts as given: the field holds a value, unlike the field of an option left
  // out.
  EXPECT_EQ(*Parse({"--multiplier", ""}).Text(TField::Multiplier), "");
  // The name ends at the first "="; later ones belong to the value.
  EXPECT_EQ(*Parse({"--multiplier=a=b"}).Text(TField::Multiplier), "a=b");
  // When an option is repeated, the last one counts.
  EXPECT_EQ(*Parse({"--iterations", "1", "--iterations", "2"}).Text(TField::Iterations), "2");
}

TEST(BatchOptions, NumbersAndSwitches) {
  const TBatchOptions options =
      Parse({"--steps", "0", "--seed", "18446744073709551615", "--lattice", "1x10000", "--aging", "--random-seed",
             "--field", "--decimal-symbol", ","});
  EXPECT_EQ(options.Steps, 0);
  // The largest 64-bit number; one more is among the refused cases below.
  EXPECT_EQ(options.Seed, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(options.Columns, 1);
  EXPECT_EQ(options.Rows, 10000);
  // The three switches above have to tick every box in CheckBoxes, so a box added to that table
  // needs its switch added to this command line.
  for (const TCheckBoxInfo& box : CheckBoxes) EXPECT_TRUE(options.IsChecked(box.Box)) << box.Name;
  EXPECT_EQ(options.DecimalSymbol, ",");

  // The largest 32-bit step count; 2147483648 is refused below. The value is joined with "=" here,
  // while --steps above takes it as an argument of its own.
  EXPECT_EQ(Parse({"--steps=2147483647"}).Steps, 2147483647);
  EXPECT_EQ(Parse({"--threads", "3"}).Threads, 3);
  EXPECT_FALSE(Parse({}).Threads.has_value());
  // One character of two bytes: the symbol is measured in characters, so this passes while the two
  // letters "ab" are refused.
  EXPECT_EQ(Parse({"--decimal-symbol", "\xD9\xAB"}).DecimalSymbol, "\xD9\xAB");  // Arabic decimal separator
  const TBatchOptions lattice = Parse({"--lattice=640x480"});
  EXPECT_EQ(lattice.Columns, 640);
  EXPECT_EQ(lattice.Rows, 480);
}

TEST(BatchOptions, OutputsAndStandardOutput) {
  const TBatchOptions options = Parse({"--dump", "-", "--trace", "t.txt", "--csv", "c.csv", "--png", "p.png",
                                       "--chart-png", "chart.png"});
  EXPECT_EQ(options.Path(TOutput::Dump), "-");
  EXPECT_EQ(options.Path(TOutput::Trace), "t.txt");
  EXPECT_EQ(options.Path(TOutput::Csv), "c.csv");
  EXPECT_EQ(options.Path(TOutput::Png), "p.png");
  EXPECT_EQ(options.Path(TOutput::ChartPng), "chart.png");
  EXPECT_EQ(Parse({"--csv", "-"}).Path(TOutput::Csv), "-");
  EXPECT_TRUE(Parse({"--help"}).Help);
}

TEST(BatchOptions, BadCommandLinesAreUsageErrors) {
  // Each case is a whole command line, and several stand just past a limit: a side of 10001 fails
  // where 10000 passes above. Paths are compared by the file they name, so out/./p.png clashes
  // with out/p.png. A clash with a frame goes by the shape of its name: frame-12345678.png is
  // refused although 12345678 is no multiple of 5 and lies far beyond the default 500 steps.
  const std::vector<std::vector<std::string_view>> cases = {
      {"--bogus"},
      {"stray"},
      {"-x"},
      {"--steps"},
      {"--threshold"},
      {"--steps", "-1"},
      {"--steps", "+5"},
      {"--steps", " 5"},
      {"--steps", "5x"},
      {"--steps", "2147483648"},
      {"--steps", "0x10"},
      {"--threads", "0"},
      {"--threads", "257"},
      {"--threads", "two"},
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", ""},
      {"--lattice", "0x5"},
      {"--lattice", "5x0"},
      {"--lattice", "10001x1"},
      {"--lattice", "5"},
      {"--lattice", "5x"},
      {"--lattice", "x5"},
      {"--lattice", "5X5"},
      {"--lattice", "5x5x5"},
      {"--lattice", "-5x5"},
      {"--decimal-symbol", ""},
      {"--decimal-symbol", "ab"},
      {"--decimal-symbol", "\xD9"},  // a broken UTF-8 sequence
      // Characters of numbers themselves: "1,0" would read "150" with "5".
      {"--decimal-symbol", "5"},
      {"--decimal-symbol", "0"},
      {"--decimal-symbol", "-"},
      {"--decimal-symbol", "+"},
      {"--decimal-symbol", " "},
      {"--decimal-symbol", "\t"},
      {"--decimal-symbol", "e"},
      {"--decimal-symbol", "E"},
      // One file named for two outputs.
      {"--csv", "x", "--dump", "x"},
      {"--png", "out/p.png", "--chart-png", "out/./p.png"},
      {"--dump", "/dev/null", "--trace", "/dev/null"},
      {"--aging=yes"},
      {"--dump", ""},
      {"--png", "-"},
      {"--chart-png", "-"},
      {"--dump", "-", "--csv", "-"},
      {"--trace", "-", "--dump", "-"},
      {"--summary", "-", "--csv", "-"},
      {"--summary", "s.csv", "--dump", "s.csv"},
      {"--summary", ""},
      // Frames and the movie: a step count from 1, shared; each option with its output.
      {"--frames", "f", "--every", "0"},
      {"--frames", "f", "--every", "-1"},
      {"--frames", "f"},
      {"--movie", "m.gif"},
      {"--every", "5"},
      {"--every", "5", "--png", "p.png"},
      {"--fps", "10"},
      {"--fps", "10", "--frames", "f", "--every", "5"},
      {"--movie", "m.gif", "--every", "5", "--fps", "0"},
      {"--movie", "m.gif", "--every", "5", "--fps", "101"},
      {"--no-header"},
      {"--frames", "-", "--every", "5"},
      {"--movie", "-", "--every", "5"},
      {"--movie", "m.gif", "--png", "m.gif", "--every", "5"},
      // An output that is one of the frames.
      {"--frames", ".", "--every", "5", "--png", "frame-00000010.png"},
      {"--frames", "f", "--every", "5", "--movie", "f/./frame-00000000.png"},
      {"--frames", "f/", "--every", "5", "--summary", "f/frame-12345678.png"},
  };
  for (const auto& args : cases) {
    std::string shown;
    // Brackets around each argument keep an empty one visible: --seed with an empty value shows as
    // [--seed][].
    for (std::string_view arg : args) shown += "[" + std::string(arg) + "]";
    EXPECT_THROW(Parse(args), EUsageError) << shown;
  }
}

TEST(BatchOptions, FramesMovieAndSummary) {
  const TBatchOptions none = Parse({});
  EXPECT_TRUE(none.Path(TOutput::Frames).empty() && none.Path(TOutput::Movie).empty() && none.Path(TOutput::Summary).empty());
  // Every and FramesPerSecond have to read as false when not given; the command line cannot set
  // either to 0, as both refuse it.
  EXPECT_FALSE(none.Every || none.FramesPerSecond || none.NoHeader || none.WantsPicture());

  const TBatchOptions options = Parse({"--frames", "f", "--movie", "m.gif", "--every", "7", "--fps", "10",
                                       "--summary", "-", "--no-header"});
  EXPECT_EQ(options.Path(TOutput::Frames), "f");
  EXPECT_EQ(options.Path(TOutput::Movie), "m.gif");
  EXPECT_EQ(options.Every, 7);
  EXPECT_EQ(options.FramesPerSecond, 10);
  EXPECT_EQ(options.Path(TOutput::Summary), "-");
  EXPECT_TRUE(options.NoHeader);
  // Each picture output alone needs the picture.
  EXPECT_TRUE(Parse({"--movie", "m.gif", "--every", "1"}).WantsPicture());
  EXPECT_TRUE(Parse({"--frames", "f", "--every", "1"}).WantsPicture());
  EXPECT_TRUE(Parse({"--png", "p.png"}).WantsPicture());
  // The chart and the summary do not need the lattice picture, so asking for them alone must not
  // call for it.
  EXPECT_FALSE(Parse({"--chart-png", "c.png", "--summary", "s.csv"}).WantsPicture());
  // Names like a frame's are free outside the frames' folder, and other
  // names inside it.
  EXPECT_NO_THROW(Parse({"--frames", "f", "--every", "5", "--png", "frame-00000000.png"}));
  // This name has seven digits and a frame's has eight, so no frame can overwrite it, even in the
  // same folder.
  EXPECT_NO_THROW(Parse({"--frames", "f", "--every", "5", "--png", "f/frame-0000001.png", "--movie", "f/m.gif"}));
}

TEST(BatchOptions, UsageNamesEveryOption) {
  const std::string usage = Usage(".");
  // The list is kept by hand, so a new option is checked here once its name is added.
  for (const char* name : {"--steps", "--iterations", "--diffusion", "--interface-const", "--death-age",
                           "--threshold", "--interface-size", "--noise", "--multiplier", "--aging", "--random-seed",
                           "--field", "--decimal-symbol", "--seed", "--threads", "--lattice", "--dump", "--trace", "--csv", "--png",
                           "--chart-png", "--frames", "--movie", "--every", "--fps", "--summary", "--no-header"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

TEST(BatchOptions, UsageShowsEachFieldWithItsDefaultAsTheWindowShowsIt) {
  for (const char* symbol : {".", ","}) {
    const std::string usage = Usage(symbol);
    for (const TFieldInfo& field : Fields) {
      // Built from the same table and DefaultText as the model's fields, so a changed caption or
      // default needs no change here.
      const std::string shown = "\"" + std::string(field.Caption) + "\" (default " + DefaultText(field.Field, symbol) + ")";
      EXPECT_NE(usage.find(shown), std::string::npos) << shown;
    }
  }
  // A fixed text, since the loop above would still pass if DefaultText and Usage both ignored the
  // decimal symbol.
  EXPECT_NE(Usage(",").find("(default 0,09)"), std::string::npos);
  std::istringstream lines(Usage(","));
  // The limit counts bytes, so a character of several bytes in the usage text takes up more than
  // one of the 79.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace quarnel::batch
