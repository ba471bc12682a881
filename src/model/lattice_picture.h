#pragma once
// The lattice picture: the pixels the cells draw themselves into. It is
// stored as 32-bit 0xAARRGGBB words so the window can show it as it is.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quarnel {

class TLatticePicture {
 public:
  static constexpr std::size_t BytesPerPixel = sizeof(std::uint32_t);

  TLatticePicture(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  const std::uint32_t* Pixels() const { return FPixels.data(); }
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const { return FPixels[Index(x, y)]; }
  // The gray (0..255) of a pixel.
  std::uint8_t Gray(std::int32_t x, std::int32_t y) const { return Pixel(x, y) & 0xFF; }

  // Fills x1 <= x < x2, y1 <= y < y2 with gray, clipped to the picture.
  // Inline: every cell draws itself at every step.
  void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint8_t gray) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, FWidth);
    y2 = std::min(y2, FHeight);
    const std::uint32_t colour = Opaque | gray * 0x010101u;
    if (x2 - x1 == 4) {
      // A cell's row of the default size, in one 16-byte store.
      const std::uint32_t four[4] = {colour, colour, colour, colour};
      for (std::int32_t y = y1; y < y2; ++y) std::memcpy(FPixels.data() + Index(x1, y), four, sizeof four);
      return;
    }
    for (std::int32_t y = y1; y < y2; ++y) {
      std::uint32_t* row = FPixels.data() + Index(0, y);
      for (std::int32_t x = x1; x < x2; ++x) row[x] = colour;
    }
  }

 private:
  static constexpr std::uint32_t Opaque = 0xFF000000u;

  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
  }

  std::int32_t FWidth;
  std::int32_t FHeight;
  std::vector<std::uint32_t> FPixels;
};

}  // namespace quarnel
