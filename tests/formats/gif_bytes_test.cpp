// The movie's bytes: those giflib 5.2 wrote for it, natively and in
// WebAssembly alike; the delay of its frame rate; and a file that cannot be
// written says so.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "byte_sink.h"
#include "formats/gif_movie.h"

namespace quarnel {
namespace {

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
  EXPECT_FALSE(movie.AddFrame(TLatticePicture(12, 8)) && movie.Finish());
  TBytes nothing;
  TGifMovie wrongSize(Into(nothing), 10, 8, 25);
  EXPECT_FALSE(wrongSize.AddFrame(TLatticePicture(12, 8)));
  EXPECT_FALSE(wrongSize.Finish());  // a GIF needs a frame
  EXPECT_TRUE(nothing.empty());
}

}  // namespace
}  // namespace quarnel
