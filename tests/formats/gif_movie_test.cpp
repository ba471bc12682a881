// The movie as giflib, an independent reader, reads it: every frame's grays
// as they are, the delay of its frame rate, played once.
#include "formats/gif_movie.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "byte_sink.h"

namespace quarnel {
namespace {

struct TReader {
  const TBytes* Bytes;
  std::size_t Offset = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int size) {
  auto& reader = *static_cast<TReader*>(gif->UserData);
  const std::size_t count = std::min(static_cast<std::size_t>(size), reader.Bytes->size() - reader.Offset);
  std::memcpy(into, reader.Bytes->data() + reader.Offset, count);
  reader.Offset += count;
  return static_cast<int>(count);
}

// A picture with a gray per cell that differs from frame to frame.
TLatticePicture Frame(int seed) {
  TLatticePicture picture(12, 8);
  for (int y = 0; y < 8; y += 4) {
    for (int x = 0; x < 12; x += 4) picture.FillRect(x, y, x + 4, y + 4, static_cast<std::uint8_t>(seed * 37 + x * 11 + y * 5));
  }
  return picture;
}

TEST(GifMovie, DecodesToTheFramesGraysWithTheirDelay) {
  TBytes file;
  TGifMovie movie(Into(file), 12, 8, 25);
  const std::vector<TLatticePicture> frames = {Frame(0), Frame(1), Frame(2)};
  for (const TLatticePicture& frame : frames) ASSERT_TRUE(movie.AddFrame(frame));
  ASSERT_TRUE(movie.Finish());

  TReader reader{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 3);
  ASSERT_NE(gif->SColorMap, nullptr);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    ASSERT_EQ(image.ImageDesc.Width, 12);
    ASSERT_EQ(image.ImageDesc.Height, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 12; ++x) {
        const GifColorType colour = gif->SColorMap->Colors[image.RasterBits[y * 12 + x]];
        const std::uint8_t gray = frames[static_cast<std::size_t>(i)].Gray(x, y);
        ASSERT_TRUE(colour.Red == gray && colour.Green == gray && colour.Blue == gray) << i << " " << x << "," << y;
      }
    }
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 4);  // 25 frames a second
    // No application extension: no loop, the movie plays once.
    for (int k = 0; k < image.ExtensionBlockCount; ++k) {
      EXPECT_NE(image.ExtensionBlocks[k].Function, APPLICATION_EXT_FUNC_CODE);
    }
  }
  DGifCloseFile(gif, &error);
}

}  // namespace
}  // namespace quarnel
