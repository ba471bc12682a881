// The movie: every frame's grays as they are, the delay of its frame rate,
// played once, in the bytes giflib 5.2 wrote for it; and a file that cannot
// be written says so.
#include "formats/gif_movie.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quarnel {
namespace {

using TBytes = std::vector<unsigned char>;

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

TGifMovie::TSink Into(TBytes& bytes) {
  return [&bytes](const unsigned char* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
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

// Movies made before stay the same: these are giflib's bytes for them.
TEST(GifMovie, WritesTheBytesGiflibWrote) {
  TBytes small;
  TGifMovie two(Into(small), 3, 2, 25);
  TLatticePicture picture(3, 2);
  picture.FillRect(0, 0, 3, 2, 7);
  picture.FillRect(1, 0, 2, 2, 200);
  ASSERT_TRUE(two.AddFrame(picture));
  picture.FillRect(0, 1, 3, 2, 0);
  ASSERT_TRUE(two.AddFrame(picture));
  ASSERT_TRUE(two.Finish("a: b\n"));
  TBytes expected{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf7, 0x00, 0x00};
  for (int gray = 0; gray < 256; ++gray) expected.insert(expected.end(), 3, static_cast<unsigned char>(gray));
  expected.insert(expected.end(), {0x21, 0xf9, 0x04, 0x04, 0x04, 0x00, 0xff, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03,
                                   0x00, 0x02, 0x00, 0x00, 0x08, 0x08, 0x00, 0x0f, 0x20, 0x3b, 0x20, 0xf0, 0x40, 0x40,
                                   0x00, 0x21, 0xf9, 0x04, 0x04, 0x04, 0x00, 0xff, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                   0x03, 0x00, 0x02, 0x00, 0x00, 0x08, 0x08, 0x00, 0x0f, 0x20, 0x3b, 0x00, 0xa0, 0x60,
                                   0x40, 0x00, 0x21, 0xfe, 0x05, 0x61, 0x3a, 0x20, 0x62, 0x0a, 0x00, 0x3b});
  EXPECT_EQ(small, expected);

  // Noise, whose strings fill the coder's table and clear it many times,
  // and a comment of several sub-blocks: its size and FNV-1a hash.
  TBytes large;
  TGifMovie noise(Into(large), 160, 120, 10);
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    TLatticePicture frame(160, 120);
    std::uint32_t x = seed;
    for (int y = 0; y < 120; ++y) {
      for (int c = 0; c < 160; ++c) {
        x = x * 1664525u + 1013904223u;
        frame.FillRect(c, y, c + 1, y + 1, static_cast<std::uint8_t>(x >> 24));
      }
    }
    ASSERT_TRUE(noise.AddFrame(frame));
  }
  ASSERT_TRUE(noise.Finish(std::string(600, 'c')));
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : large) hash = (hash ^ byte) * 1099511628211ull;
  EXPECT_EQ(large.size(), 80548u);
  EXPECT_EQ(hash, 0x76bc6cd8cb7aa1a1ull);
}

TEST(GifMovie, DelaysFollowTheFrameRate) {
  const std::pair<int, int> cases[] = {{25, 4}, {10, 10}, {1, 100}, {30, 3}, {100, 1}, {500, 1}};
  for (const auto& [rate, delay] : cases) {
    EXPECT_EQ(TGifMovie([](const unsigned char*, std::size_t) { return true; }, 4, 4, rate).Delay(), delay) << rate;
  }
}

TEST(GifMovie, AFailingWriteIsReported) {
  TGifMovie movie([](const unsigned char*, std::size_t) { return false; }, 12, 8, 25);
  EXPECT_FALSE(movie.AddFrame(Frame(0)) && movie.Finish());
  TGifMovie wrongSize([](const unsigned char*, std::size_t) { return true; }, 10, 8, 25);
  EXPECT_FALSE(wrongSize.AddFrame(Frame(0)));
}

}  // namespace
}  // namespace quarnel
