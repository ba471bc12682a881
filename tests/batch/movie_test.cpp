// The built quarnel-batch's frames and movie: each frame is the PNG of its
// step, and the movie holds the same frames.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "batch_support.h"

namespace quarnel::batch {
namespace {

using testing::ToolTest;
using testing::With;

// Frames and movies come from short runs of the tool on a 31x23 lattice, and both are read back
// from the test's folder. Frames are compared with the --png of a run stopped at the same step,
// and the movie, decoded with giflib, is compared pixel by pixel with those frames. Further tests
// check the delay between the movie's frames, and that an output that cannot be written ends the
// run with nothing left behind.
const std::vector<std::string> Run25 = {"--lattice", "31x23", "--steps", "25", "--seed", "4", "--field"};

class MovieTest : public ToolTest {
 protected:
  // A file that cannot be loaded gives a null image of width 0, which the size checks then catch.
  QImage Image(const std::string& name) const { return QImage(QString::fromStdString((Folder / name).string())); }

  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder / folder)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order, so they are sorted before a test
    // compares the list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(MovieTest, FramesAreThePngsOfTheirStepsAndTheMovieHoldsThem) {
  std::filesystem::create_directory(Folder / "f");
  const auto result = Run(With(Run25, {"--frames", "f", "--every", "10", "--movie", "m.gif"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const std::vector<int> steps = {0, 10, 20};
  // The run ends at step 25, which is no multiple of 10, so the last frame is that of step 20.
  ASSERT_EQ(Names("f"), (std::vector<std::string>{"frame-00000000.png", "frame-00000010.png", "frame-00000020.png"}));

  int error = 0;
  // Opening reads no more than the head of the file; DGifSlurp has to follow before ImageCount and
  // SavedImages can be used.
  GifFileType* gif = DGifOpenFileName((Folder / "m.gif").c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, static_cast<int>(steps.size()));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "f/frame-%08d.png", steps[i]);
    // The --png of a run that stops at this step, byte for byte.
    const auto stopped = Run(With(Run25, {"--steps", std::to_string(steps[i]), "--png", "p.png"}));
    // Run25 already holds --steps 25, so this run relies on the later --steps taking its place.
    ASSERT_EQ(stopped.ExitCode, 0);
    EXPECT_EQ(Read(frame), Read("p.png")) << frame;

    const QImage image = Image(frame);
    const SavedImage& movieFrame = gif->SavedImages[i];
    ASSERT_EQ(movieFrame.ImageDesc.Width, image.width());
    ASSERT_EQ(movieFrame.ImageDesc.Height, image.height());
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // RasterBits holds one palette index per pixel, row by row, and the index is looked up in
        // the palette shared by the whole movie.
        const GifColorType colour = gif->SColorMap->Colors[movieFrame.RasterBits[y * image.width() + x]];
        // Mismatches are counted, so that a wrong frame gives one failure and not one per pixel.
        // qRgb sets full opacity, so the PNG's pixels have to be opaque to match.
        mismatches += qRgb(colour.Red, colour.Green, colour.Blue) != image.pixel(x, y);
      }
    }
    EXPECT_EQ(mismatches, 0) << frame;
    for (int k = 0; k < movieFrame.ExtensionBlockCount; ++k) {
      EXPECT_NE(movieFrame.ExtensionBlocks[k].Function, APPLICATION_EXT_FUNC_CODE) << "a loop";
    }
  }
  DGifCloseFile(gif, &error);
}

TEST_F(MovieTest, TheMoviePlaysAtItsFrameRate) {
  // A GIF holds its delay in hundredths of a second: 10 frames a second give 100 / 10 = 10, and
  // 100 give 1. The 4 expected without --fps amounts to 25 frames a second.
  const std::pair<std::vector<std::string>, int> cases[] = {{{}, 4}, {{"--fps", "10"}, 10}, {{"--fps", "100"}, 1}};
  for (const auto& [rate, delay] : cases) {
    const auto result = Run(With(With(Run25, {"--movie", "m.gif", "--every", "20"}), rate));
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    int error = 0;
    GifFileType* gif = DGifOpenFileName((Folder / "m.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // The frames of steps 0 and 20; step 25 is no multiple of 20.
    EXPECT_EQ(gif->ImageCount, 2);
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 1, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, delay);
    DGifCloseFile(gif, &error);
  }
}

TEST_F(MovieTest, AFolderOrMovieThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  std::ofstream(Folder / "afile") << "not a folder\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--frames", "missing"}, "cannot write missing: No such file or directory"},
      {{"--frames", "afile"}, "cannot write afile: Not a directory"},
      {{"--movie", "missing/m.gif"}, "cannot write missing/m.gif: No such file or directory"},
      {{"--movie", "."}, "cannot write .: Is a directory"},
  };
  for (const auto& [output, message] : cases) {
    // The run also asks for p.png, which could be written, so its absence from the folder below
    // shows that nothing was put out before the stop.
    const auto result = Run(With(With(Run25, output), {"--every", "5", "--png", "p.png"}));
    EXPECT_EQ(result.ExitCode, 1) << output[1];
    EXPECT_EQ(result.Err, "quarnel-batch: " + message + "\n");
    EXPECT_EQ(Names("."), (std::vector<std::string>{"afile", "err.txt", "out.txt"})) << output[1];
  }
}

}  // namespace
}  // namespace quarnel::batch
