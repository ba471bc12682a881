// quarnel-batch in-process: the run, its writers and its exit codes.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "batch/batch_main.h"
#include "batch/batch_outputs.h"
#include "formats/lattice_png.h"
#include "model/number_text.h"
#include "model/totals_csv.h"
#include "batch_support.h"
#include "render/png_file.h"

namespace quarnel::batch {
namespace {

using testing::TReferenceRun;

// Checks the batch program's writers on their own and then whole runs through RunBatch, all within
// the test's process. Numbers, dumps and pictures are read back by strtold, string streams and
// Qt's decoder, or compared with a TReferenceRun of the same lattice and steps. The run tests go
// through RunInProcess, which turns an argument list into an exit code and the texts of both
// output streams.
TEST(BatchOutputs, HexRealIsExactAndUsesADot) {
  const long double cases[] = {0.0L,    -0.0L,        1.0L,         1.0L / 3,           1.0L / 6,
                               -2.5L,   LDBL_MIN,     LDBL_TRUE_MIN, LDBL_MAX,           -LDBL_MAX,
                               1e-300L, 1.05L,        0x1.fffffffffffffffep-1L};
  for (long double value : cases) {
    const std::string text = HexReal(testing::ModelValue(value));
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    const long double back = std::strtold(text.c_str(), nullptr);
    // Compared as bytes because == takes -0.0 and 0.0 for equal. Only ten bytes count, as the rest
    // of the long double is padding.
    EXPECT_EQ(std::memcmp(&back, &value, 10), 0) << text;  // the 80 significant bits, sign included
  }
  // The first hex digit holds the top four bits of the significand, so 1 is written as 8 times 2
  // to the power -3.
  EXPECT_EQ(HexReal(testing::ModelValue(1.0L)), "0x8p-3");
}

// Near 1842 neighbouring long doubles are 2 to the power -53 apart, about 1.1e-16, so telling them
// apart takes some twenty digits. Yet 0.5 must stay short, without a tail of digits.
TEST(BatchOutputs, DecimalRealTellsNeighbouringValuesApart) {
  const long double value = 1842.0L;
  const long double next = std::nextafter(value, 2000.0L);
  EXPECT_NE(DecimalReal(testing::ModelValue(value)), DecimalReal(testing::ModelValue(next)));
  EXPECT_EQ(std::strtold(DecimalReal(testing::ModelValue(next)).c_str(), nullptr), next);
  EXPECT_EQ(DecimalReal(testing::ModelValue(0.5L)), "0.5");
}

TEST(BatchOutputs, DumpIsInScanOrder) {
  TFieldTexts texts(".");
  TReferenceRun reference(texts);
  reference.Run(3, 2, 2);
  std::ostringstream dump;
  WriteDump(dump, reference.Simulation);
  EXPECT_EQ(dump.str(), reference.Dump());
  std::istringstream lines(dump.str());
  std::string line;
  // Each head is cut at the first blank from position 7 on. In "cell 0 0 ..." that skips the
  // blanks at 4 and 6 and finds the one after y, which holds while both coordinates have one
  // digit. "steps 2" has no blank there and stays whole.
  std::vector<std::string> heads;
  while (std::getline(lines, line)) heads.push_back(line.substr(0, line.find(' ', 7)));
  // x runs fastest: the whole row y = 0 comes before y = 1.
  EXPECT_EQ(heads, (std::vector<std::string>{"steps 2", "cell 0 0", "cell 1 0", "cell 2 0", "cell 0 1", "cell 1 1",
                                             "cell 2 1"}));
}

// Qt's decoder reads every pixel back: a run's picture, pictures larger
// than the compressor's window with nothing to repeat and with long repeats,
// and the smallest.
TEST(BatchOutputs, PngHoldsThePicturePixelForPixel) {
  TFieldTexts texts(".");
  texts.SetChecked(TCheckBox::JustTheField, true);  // many grays, not just black and white
  TReferenceRun reference(texts);
  reference.Run(13, 7, 20);
  // 301 x 250 is 75250 pixels and 1000 x 70 is 70000, both beyond deflate's window of 32768 bytes.
  TLatticePicture noise(301, 250), stripes(1000, 70), dot(1, 1);
  // A fixed seed gives the same noise in every run of the test; the cast below keeps the low eight
  // bits of each number.
  std::mt19937 random(5);
  for (std::int32_t y = 0; y < noise.Height(); ++y) {
    for (std::int32_t x = 0; x < noise.Width(); ++x) noise.FillRect(x, y, x + 1, y + 1, static_cast<std::uint8_t>(random()));
  }
  // The product wraps at 256, so row 7 gets 259 - 256 = 3. As 37 is odd, no two of the 70 rows
  // share a gray.
  for (std::int32_t y = 0; y < stripes.Height(); ++y) stripes.FillRect(0, y, 1000, y + 1, static_cast<std::uint8_t>(y * 37));
  dot.FillRect(0, 0, 1, 1, 200);
  for (const TLatticePicture* picture : std::initializer_list<const TLatticePicture*>{reference.Simulation.Picture(), &noise, &stripes, &dot}) {
    std::ostringstream png;
    ASSERT_TRUE(WriteLatticePng(*picture, png));
    const std::string bytes = png.str();
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    ASSERT_EQ(image.width(), picture->Width());
    ASSERT_EQ(image.height(), picture->Height());
    // 3937 dots per metre are 100 dots per inch.
    EXPECT_EQ(image.dotsPerMeterX(), 3937);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), picture->Pixel(x, y)) << x << "," << y;
    }
  }
  std::ostream broken(nullptr);  // a stream whose writes fail
  EXPECT_FALSE(WriteLatticePng(dot, broken));
}

struct TRunResult {
  int ExitCode;
  std::string Out;
  std::string Err;
};

// Whatever an option sends to "-" is caught in Out and the messages in Err. The texts are taken
// only once RunBatch has returned, so they hold all that it wrote.
TRunResult RunInProcess(const std::vector<std::string_view>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunBatch(ParseOptions(args, "."), TBatchIo{out, err, false});
  return {code, out.str(), err.str()};
}

TEST(BatchRun, CsvRowsFollowTheSteps) {
  const TRunResult result = RunInProcess({"--lattice", "21x15", "--steps", "30", "--seed", "5", "--csv", "-"});
  ASSERT_EQ(result.ExitCode, ExitDone) << result.Err;
  TReferenceRun reference(TFieldTexts("."), 5);
  reference.Run(21, 15, 30);
  // The whole text is compared, so a missing, extra or misplaced row fails as well as a wrong
  // number.
  EXPECT_EQ(result.Out, reference.Csv);
  EXPECT_EQ(result.Err, "");
}

TEST(BatchRun, TheDumpOfAStoppedRunIsTheStateReached) {
  // Anti-diffusion amplifies the potential until a gray level no longer
  // rounds, some steps into the run.
  const TRunResult result = RunInProcess({"--lattice", "21x21", "--steps", "500", "--diffusion", "-1", "--dump", "-"});
  EXPECT_EQ(result.ExitCode, ExitArithmetic);
  EXPECT_EQ(result.Err, "quarnel-batch: Invalid floating point operation\n");
  std::int32_t steps = -1;
  ASSERT_EQ(std::sscanf(result.Out.c_str(), "steps %d", &steps), 1);
  // The step count in the dump's first line shows that the run was stopped on its way, neither at
  // the start nor at its end.
  EXPECT_GT(steps, 1);
  EXPECT_LT(steps, 500);
  // One line for the steps and one for each cell, 442 in all: the dump is complete although the
  // run failed.
  EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1 + 21 * 21);
}

TEST(BatchRun, ZeroStepsWriteTheFreshLattice) {
  const TRunResult result = RunInProcess({"--lattice", "5x5", "--steps", "0", "--dump", "-"});
  ASSERT_EQ(result.ExitCode, ExitDone);
  EXPECT_EQ(result.Out.substr(0, 8), "steps 0\n");
  // Only the centre seed is solid, at potential 1.
  EXPECT_NE(result.Out.find("cell 2 2 1 0x8p-3 0 0 255\n"), std::string::npos);
  // An empty cell's potential is a plain zero, written 0x0p+0; the line break in the text sought
  // pins the end of the line too.
  EXPECT_NE(result.Out.find("cell 0 0 0 0x0p+0 0 0 0\n"), std::string::npos);
}

}  // namespace
}  // namespace quarnel::batch
