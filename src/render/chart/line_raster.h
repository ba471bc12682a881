#pragma once
// Aliased lines straight into 32-bit pixels, pixel by pixel, so that the
// chart's pixels depend on no paint engine: the window, the batch runner and
// the page draw the same lines.
#include <cstddef>
#include <cstdint>

namespace quarnel {

// 32-bit pixels, row after row, Stride pixels from one row to the next.
struct TPixelRows {
  std::uint32_t* Bits;
  std::ptrdiff_t Stride;
  int Width;
  int Height;
};

// A rectangle of pixels, its edges included.
struct TPixelBox {
  int Left;
  int Top;
  int Right;
  int Bottom;
};

enum class TDash { Solid, Dash, Dot, DashDot, DashDotDot };

// Draws the line between two points given in fractional pixel coordinates:
// each end is rounded to the nearest pixel (ties to even) and the pixels
// between follow Bresenham's rule, both end pixels included, so that lines
// laid end to end form an unbroken curve. Ends that round to the same pixel
// set that pixel. Pixels outside `clip` (or the pixels) are left alone;
// coordinates may be anywhere, even infinite (NaN draws nothing). Widths
// above 1 stamp a square of that size on every pixel of the line.
void DrawClippedLine(const TPixelRows& pixels, const TPixelBox& clip, double x0, double y0, double x1, double y1,
                     std::uint32_t color, TDash dash = TDash::Solid, int width = 1);

}  // namespace quarnel
