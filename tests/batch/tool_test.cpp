// The built quarnel-batch, run as a user runs it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>

#include "batch_support.h"
#include "comma_locale.h"
#include "model/version.h"

namespace quarnel::batch {
namespace {

using testing::TReferenceRun;
using testing::ShellQuoted;
using testing::ToolTest;
using testing::With;

// Small runs: the sanitizer build runs these too.
const std::vector<std::string> Small = {"--lattice", "31x23", "--steps", "40"};

// A run that stops: its options beyond Small, and what it says on standard error.
struct TStop {
  std::vector<std::string> Args;
  std::string Err;
};

class ToolStopTest : public ToolTest {
 protected:
  // Each run stops with the exit code and its message, and prints nothing.
  template <std::size_t N>
  void ExpectStops(const TStop (&stops)[N], int exitCode) {
    for (const TStop& stop : stops) {
      const auto result = Run(With(Small, stop.Args));
      EXPECT_EQ(result.ExitCode, exitCode) << stop.Args[1];
      EXPECT_EQ(result.Err, stop.Err) << stop.Args[1];
      EXPECT_EQ(result.Out, "") << stop.Args[1];
    }
  }
};

TEST_F(ToolStopTest, TextsThatDoNotConvertStopWithTheWindowsMessage) {
  // LC_ALL=C: the regional decimal symbol is ".".
  const TStop stops[] = {
      {{"--iterations", "abc"}, "quarnel-batch: --iterations: 'abc' is not a valid integer value.\n"},
      {{"--death-age", "5 "}, "quarnel-batch: --death-age: '5 ' is not a valid integer value.\n"},
      {{"--death-age", "2147483648"}, "quarnel-batch: --death-age: '2147483648' is not a valid integer value.\n"},
      {{"--diffusion", "1,0"}, "quarnel-batch: --diffusion: '1,0' is not a valid floating point value.\n"},
      {{"--interface-const", ""}, "quarnel-batch: --interface-const: '' is not a valid floating point value.\n"},
      // These three are read in the first step, not at the set-up.
      {{"--multiplier", "two"}, "quarnel-batch: --multiplier: 'two' is not a valid floating point value.\n"},
      {{"--threshold", "0,09"}, "quarnel-batch: --threshold: '0,09' is not a valid floating point value.\n"},
      {{"--noise", "-"}, "quarnel-batch: --noise: '-' is not a valid floating point value.\n"},
      {{"--decimal-symbol", ",", "--interface-size", "0.02"}, "quarnel-batch: --interface-size: '0.02' is not a valid floating point value.\n"},
  };
  ExpectStops(stops, 2);
}

TEST_F(ToolTest, TextsThatConvertRun) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--decimal-symbol", ","},  // the defaults are then written with a comma
      {"--death-age", "$1F4", "--iterations", "  5", "--noise", " .4 ", "--threshold", "9E-2"},
      {"--iterations", "0", "--death-age", "-1", "--aging", "--random-seed", "--field"},
  };
  for (const auto& args : cases) {
    const auto result = Run(With(Small, args));
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
  }
}

TEST_F(ToolStopTest, ArithmeticErrorsStopWithTheirMessage) {
  const TStop stops[] = {
      // Beyond a double at the set-up: no run, nothing written.
      {{"--diffusion", "1e400"}, "quarnel-batch: Floating point overflow\n"},
      // The potential leaves the 80-bit range within the first diffusion.
      {{"--diffusion", "1e300", "--iterations", "40"}, "quarnel-batch: Floating point overflow\n"},
      // A gray level beyond the 64-bit integers in the first recolouring.
      {{"--diffusion", "1e300"}, "quarnel-batch: Invalid floating point operation\n"},
  };
  ExpectStops(stops, 3);
}

TEST_F(ToolTest, AStoppedRunLosesNothing) {
  const auto result = Run({"--lattice", "31x23", "--steps", "500", "--diffusion", "-1", "--dump", "d.txt", "--csv",
                           "c.csv", "--trace", "t.txt", "--png", "p.png", "--chart-png", "chart.png"});
  ASSERT_EQ(result.ExitCode, 3);
  EXPECT_EQ(result.Err, "quarnel-batch: Invalid floating point operation\n");
  int steps = -1;
  ASSERT_EQ(std::sscanf(Read("d.txt").c_str(), "steps %d", &steps), 1);
  ASSERT_GT(steps, 1);
  // One CSV row per completed step; the failing step's recolouring drew no
  // segment, so the trace has one per completed step as well.
  const std::string csv = Read("c.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + steps);
  const std::string trace = Read("t.txt");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), steps);
  EXPECT_FALSE(QImage(QString::fromStdString((Folder / "p.png").string())).isNull());
  EXPECT_FALSE(QImage(QString::fromStdString((Folder / "chart.png").string())).isNull());
}

TEST_F(ToolTest, ASetUpCutShortWritesNothing) {
  const auto result = Run(With(Small, {"--death-age", "x", "--dump", "d.txt", "--csv", "c.csv", "--png", "p.png"}));
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_FALSE(Exists("d.txt") || Exists("c.csv") || Exists("p.png"));
}

TEST_F(ToolTest, BadOptionsShowTheUsageAndHelpAndVersionAnswer) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--steps", "many"}, {"--lattice", "0x0"}, {"--decimal-symbol", "::"}, {"--seed"}, {"extra"},
  };
  for (const auto& args : cases) {
    const auto result = Run(args);
    EXPECT_EQ(result.ExitCode, 2) << args[0];
    EXPECT_NE(result.Err.find("Usage: quarnel-batch"), std::string::npos) << args[0];
    EXPECT_EQ(result.Out, "");
  }
  const auto help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Out.find("Usage: quarnel-batch"), std::string::npos);
  const auto version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "quarnel-batch (Quarnel) " + std::string(ProgramVersion()) + "\n");
}

TEST_F(ToolTest, UnwritableOutputsFailBeforeTheRun) {
  for (const char* option : {"--dump", "--csv", "--png", "--chart-png"}) {
    const auto result = Run({"--steps", "1", option, "no-such-folder/out"});
    EXPECT_EQ(result.ExitCode, 1) << option;
    EXPECT_NE(result.Err.find("cannot write no-such-folder/out"), std::string::npos) << option;
  }
}

TEST_F(ToolTest, TheSameSeedRepeatsTheRun) {
  const auto args = With(Small, {"--random-seed", "--aging", "--death-age", "10", "--dump", "-"});
  const auto first = Run(With(args, {"--seed", "42"}));
  const auto second = Run(With(args, {"--seed", "42"}));
  const auto other = Run(With(args, {"--seed", "43"}));
  const auto clock1 = Run(args);
  const auto clock2 = Run(args);
  ASSERT_EQ(first.ExitCode, 0);
  ASSERT_EQ(first.Out.substr(0, 9), "steps 40\n");
  EXPECT_EQ(first.Out, second.Out);
  EXPECT_NE(first.Out, other.Out);
  // Without --seed the clock seeds, as in the window.
  EXPECT_NE(clock1.Out, clock2.Out);
}

TEST_F(ToolTest, TheThreadCountChangesNoOutput) {
  const auto args =
      With(Small, {"--random-seed", "--seed", "5", "--dump", "-", "--trace", "t.txt", "--png", "p.png", "--csv", "c.csv"});
  const auto one = Run(With(args, {"--threads", "1"}));
  ASSERT_EQ(one.ExitCode, 0) << one.Err;
  const std::string files = Read("t.txt") + Read("p.png") + Read("c.csv");
  for (const char* threads : {"2", "3", "8"}) {
    const auto more = Run(With(args, {"--threads", threads}));
    EXPECT_EQ(more.Out, one.Out) << threads;
    EXPECT_EQ(Read("t.txt") + Read("p.png") + Read("c.csv"), files) << threads;
  }
}

TEST_F(ToolTest, ADeterministicRunIsTheModelsRun) {
  // Noise 0 and a centre seed: the random numbers change nothing, so even
  // runs seeded from the clock agree, with each other and with the model.
  const std::vector<std::string> args = {"--lattice", "37x29", "--steps", "60", "--noise", "0",
                                         "--dump", "d.txt", "--csv", "c.csv", "--trace", "t.txt"};
  const auto first = Run(args);
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  const std::string dump = Read("d.txt");
  const auto second = Run(args);
  ASSERT_EQ(second.ExitCode, 0);
  EXPECT_EQ(Read("d.txt"), dump);

  TFieldTexts texts(".");
  texts.SetText(TField::Noise, "0");
  TReferenceRun reference(texts);
  reference.Run(37, 29, 60);
  EXPECT_EQ(dump, reference.Dump());
  EXPECT_EQ(Read("c.csv"), reference.Csv);
  EXPECT_EQ(Read("t.txt"), reference.Chart.Trace);
  EXPECT_GT(std::count(dump.begin(), dump.end(), '\n'), 37 * 29);
}

TEST_F(ToolTest, ThePngIsTheModelsPicture) {
  for (bool field : {false, true}) {
    std::vector<std::string> args = {"--lattice", "41x27", "--steps", "50", "--noise", "0", "--png", "p.png"};
    if (field) args.push_back("--field");
    const auto result = Run(args);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;

    TFieldTexts texts(".");
    texts.SetText(TField::Noise, "0");
    texts.SetChecked(TCheckBox::JustTheField, field);
    TReferenceRun reference(texts);
    reference.Run(41, 27, 50);
    const TLatticePicture& picture = *reference.Simulation.Picture();

    const QImage image(QString::fromStdString((Folder / "p.png").string()));
    ASSERT_EQ(image.width(), 164);
    ASSERT_EQ(image.height(), 108);
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) mismatches += image.pixel(x, y) != picture.Pixel(x, y);
    }
    EXPECT_EQ(mismatches, 0) << (field ? "field" : "crystal");
  }
}

TEST_F(ToolTest, TheChartShowsTheRedCurve) {
  const auto result = Run({"--steps", "120", "--seed", "3", "--chart-png", "chart.png"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const QImage image(QString::fromStdString((Folder / "chart.png").string()));
  ASSERT_EQ(image.size(), QSize(369, 320));
  // The data area spans columns 50..349 and rows 20..280, framed in black;
  // the curve is red and stays inside it.
  int red = 0;
  int redOutside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 0, 0)) continue;
      ++red;
      redOutside += x < 50 || x > 349 || y < 20 || y > 280;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(redOutside, 0);
  EXPECT_EQ(image.pixel(200, 20), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(50, 150), qRgb(0, 0, 0));
}

TEST_F(ToolTest, CommaRegionalSettingsGiveTheDefaultsAndADotInTheOutputs) {
  // Needs a locale with a decimal comma; build one here when the system
  // has none installed.
  const std::filesystem::path locales = Folder / "locales";
  if (!quarnel::testing::BuildCommaLocale(locales)) GTEST_SKIP() << "cannot build a de_DE locale (localedef, locales data)";
  const std::string german = "LOCPATH=" + ShellQuoted(locales.string()) + " LC_ALL=" + quarnel::testing::CommaLocaleName;

  const auto result =
      Run({"--lattice", "15x15", "--steps", "5", "--seed", "9", "--dump", "-", "--csv", "c.csv"}, german);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  TReferenceRun reference(TFieldTexts(","), 9);
  reference.Run(15, 15, 5);
  EXPECT_EQ(result.Out, reference.Dump());
  EXPECT_EQ(Read("c.csv"), reference.Csv);

  const auto dotted = Run({"--lattice", "15x15", "--steps", "5", "--threshold", "0.09"}, german);
  EXPECT_EQ(dotted.ExitCode, 2);
  EXPECT_EQ(dotted.Err, "quarnel-batch: --threshold: '0.09' is not a valid floating point value.\n");

  // The help shows the defaults as the window shows them there.
  const auto help = Run({"--help"}, german);
  EXPECT_NE(help.Out.find("(default 1,0)"), std::string::npos) << help.Out;
}

}  // namespace
}  // namespace quarnel::batch
