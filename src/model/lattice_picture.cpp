#include "model/lattice_picture.h"

#include <algorithm>

namespace quarnel {

namespace {
constexpr std::uint32_t Opaque = 0xFF000000u;
}

TLatticePicture::TLatticePicture(std::int32_t width, std::int32_t height)
    : FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FPixels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), Opaque) {}

void TLatticePicture::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::uint8_t gray) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, FWidth);
  y2 = std::min(y2, FHeight);
  const std::uint32_t colour = Opaque | gray * 0x010101u;
  for (std::int32_t y = y1; y < y2; ++y) {
    std::uint32_t* row = FPixels.data() + Index(0, y);
    for (std::int32_t x = x1; x < x2; ++x) row[x] = colour;
  }
}

}  // namespace quarnel
