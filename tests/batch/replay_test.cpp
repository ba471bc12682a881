// A lattice picture or movie carries its run: --replay repeats it to the
// picture's step, bit for bit, and refuses, with exit 2, one that cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch_support.h"
#include "formats/lattice_png.h"

namespace quarnel {
namespace {

using ReplayTest = batch::testing::ToolTest;
using batch::testing::ReadFile;
using batch::testing::TToolResult;

// Makes pictures and a movie with the tool, hands them back to it through --replay and compares
// the files of both runs byte for byte. The first test covers files that carry a run, the second
// files that must be refused. Both work in the fixture's folder, where the originals have to be
// written before a replay can read them. The dump shows that the state is the same, the PNG that
// the picture and the run stored in it are too.
TEST_F(ReplayTest, EveryLatticePictureRepeatsItsRunToItsStep) {
  // The threshold is written with a comma, so a replay gets the same number only if the decimal
  // symbol comes back with the other options.
  const std::vector<std::string> run{"--seed", "9", "--threshold", "0,1", "--decimal-symbol", ",", "--aging",
                                     "--lattice", "41x33", "--steps", "30"};
  std::vector<std::string> original = run;
  original.insert(original.end(), {"--png", "last.png", "--chart-png", "chart.png", "--frames", "frames", "--movie",
                                   "movie.gif", "--every", "10", "--dump", "30.dump"});
  // The tool is given a folder that is already there for its frames.
  std::filesystem::create_directory(Folder / "frames");
  ASSERT_EQ(Run(original).ExitCode, 0);
  // The same run ended at step 20, to compare with the frame of step 20 and with the shortened
  // replay below.
  ASSERT_EQ(Run({"--seed", "9", "--threshold", "0,1", "--decimal-symbol", ",", "--aging", "--lattice", "41x33",
                 "--steps", "20", "--dump", "20.dump"})
                .ExitCode,
            0);
  // The picture's own run, the chart's too; a frame's is the run to its
  // step, a movie's the run to its last frame.
  const std::pair<std::string, std::string> pictures[] = {{"last.png", "30.dump"},
                                                          {"chart.png", "30.dump"},
                                                          {"frames/frame-00000030.png", "30.dump"},
                                                          {"frames/frame-00000020.png", "20.dump"},
                                                          {"movie.gif", "30.dump"}};
  for (const auto& [picture, dump] : pictures) {
    // The outputs are named anew for each replay, and each pass overwrites the files of the pass
    // before.
    const TToolResult replay = Run({"--replay", picture, "--dump", "replayed.dump", "--png", "replayed.png"});
    ASSERT_EQ(replay.ExitCode, 0) << picture << ": " << replay.Err;
    EXPECT_EQ(ReadFile(Folder / "replayed.dump"), ReadFile(Folder / dump)) << picture;
  }
  // Left by the last pass, the replay of movie.gif: even from a movie, the PNG equals the original
  // in every byte.
  EXPECT_EQ(ReadFile(Folder / "replayed.png"), ReadFile(Folder / "last.png"));
  // Options after it change the run.
  ASSERT_EQ(Run({"--replay", "last.png", "--steps", "20", "--dump", "shorter.dump"}).ExitCode, 0);
  EXPECT_EQ(ReadFile(Folder / "shorter.dump"), ReadFile(Folder / "20.dump"));
}

TEST_F(ReplayTest, APictureThatHoldsNoRunIsRefusedWithWhatIsWrong) {
  ASSERT_EQ(Run({"--seed", "1", "--steps", "2", "--png", "run.png"}).ExitCode, 0);
  // A whole, valid PNG, written without a run.
  std::ofstream(Folder / "plain.png", std::ios::binary) << LatticePng(TLatticePicture(4, 4));
  std::string damaged = ReadFile(Folder / "run.png");
  // Turns the u of "run" into X. The file keeps its length, but the chunk no longer fits its
  // checksum, and that is what must be reported, not that the run is absent.
  damaged[damaged.find("Quarnel run") + 9] = 'X';
  std::ofstream(Folder / "damaged.png", std::ios::binary) << damaged;
  const std::string whole = ReadFile(Folder / "run.png");
  std::ofstream(Folder / "short.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
  std::ofstream(Folder / "text.png") << "not a picture";
  // The signature makes it a GIF, but the file ends before its screen descriptor is complete.
  std::ofstream(Folder / "short.gif", std::ios::binary) << "GIF89a\x01\x00\x01\x00\x80";
  const std::pair<std::string, std::string> cases[] = {
      {"plain.png", "plain.png cannot be replayed: it holds no run of Quarnel"},
      {"damaged.png", "damaged.png cannot be replayed: the PNG file is damaged (a chunk's checksum is wrong)"},
      {"short.png", "short.png cannot be replayed: the PNG file is cut short"},
      {"text.png", "text.png cannot be replayed: it is neither a PNG nor a GIF file"},
      {"short.gif", "short.gif cannot be replayed: the GIF file is cut short"},
      {"missing.png", "--replay cannot read missing.png"},
  };
  for (const auto& [file, message] : cases) {
    // With the dump sent to standard output, the empty Out below shows that nothing was written
    // before the refusal.
    const TToolResult replay = Run({"--replay", file, "--dump", "-"});
    EXPECT_EQ(replay.ExitCode, 2) << file;
    EXPECT_NE(replay.Err.find("quarnel-batch: " + message), std::string::npos) << replay.Err;
    EXPECT_EQ(replay.Out, "") << file;
  }
}

}  // namespace
}  // namespace quarnel
