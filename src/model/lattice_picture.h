#pragma once
// The lattice picture: the pixels the cells draw themselves into. It is
// stored as 32-bit 0xAARRGGBB words so the window can show it as it is.
#include <cstdint>
#include <vector>

namespace quarnel {

class TLatticePicture {
 public:
  TLatticePicture(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  const std::uint32_t* Pixels() const { return FPixels.data(); }
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const { return FPixels[Index(x, y)]; }
  // The gray (0..255) of a pixel.
  std::uint8_t Gray(std::int32_t x, std::int32_t y) const { return Pixel(x, y) & 0xFF; }

  // Fills x1 <= x < x2, y1 <= y < y2 with gray, clipped to the picture.
  void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint8_t gray);

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
  }

  std::int32_t FWidth;
  std::int32_t FHeight;
  std::vector<std::uint32_t> FPixels;
};

}  // namespace quarnel
