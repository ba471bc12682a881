#include "render/chart/line_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace quarnel {

namespace {

// Ends further out than this from the clip rectangle are first cut back to
// it in floating point, which keeps the integer arithmetic below far from
// overflow; at that distance the cut moves the visible pixels by nothing.
constexpr double Far = 1 << 20;
// Mapped coordinates are brought into this range before anything else, so
// that infinities still give a direction.
constexpr double Huge = 1e30;
constexpr int MaxWidth = 64;

struct DashPattern {
  std::uint32_t on;  // bit i set: pixel i of the period is drawn
  int period;
};

// The dash lengths of a one-pixel cosmetic pen on the original platform.
DashPattern PatternOf(TDash dash) {
  switch (dash) {
    case TDash::Dash:
      return {0x3FFFFu, 24};  // 18 on, 6 off
    case TDash::Dot:
      return {0x7u, 6};  // 3 on, 3 off
    case TDash::DashDot:
      return {0x381FFu, 24};  // 9 on, 6 off, 3 on, 6 off
    case TDash::DashDotDot:
      return {0x1C71FFu, 24};  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
    default:
      return {1u, 1};
  }
}

enum : int { OutsideLeft = 1, OutsideRight = 2, OutsideAbove = 4, OutsideBelow = 8 };

int OutCode(double x, double y, double xMin, double xMax, double yMin, double yMax) {
  return (x < xMin ? OutsideLeft : x > xMax ? OutsideRight : 0) | (y < yMin ? OutsideAbove : y > yMax ? OutsideBelow : 0);
}

// Cohen-Sutherland: cuts the segment to the box, false when nothing is left.
// Each cut is measured from the other end, which keeps a near end exact when
// the far one lies at 1e30.
bool ClipToBox(double& x0, double& y0, double& x1, double& y1, double xMin, double xMax, double yMin, double yMax) {
  int code0 = OutCode(x0, y0, xMin, xMax, yMin, yMax);
  int code1 = OutCode(x1, y1, xMin, xMax, yMin, yMax);
  // Two cuts per end suffice; the rest is slack for rounding at corners.
  for (int cut = 0; cut < 12; ++cut) {
    if ((code0 | code1) == 0) return true;
    if ((code0 & code1) != 0) return false;
    const bool first = code0 != 0;
    double& x = first ? x0 : x1;
    double& y = first ? y0 : y1;
    const double ox = first ? x1 : x0;
    const double oy = first ? y1 : y0;
    const int code = first ? code0 : code1;
    // The other end lies on the inner side of the edge, so no division by 0.
    if (code & (OutsideLeft | OutsideRight)) {
      const double edge = (code & OutsideLeft) ? xMin : xMax;
      y = oy + (y - oy) * ((edge - ox) / (x - ox));
      x = edge;
    } else {
      const double edge = (code & OutsideAbove) ? yMin : yMax;
      x = ox + (x - ox) * ((edge - oy) / (y - oy));
      y = edge;
    }
    (first ? code0 : code1) = OutCode(x, y, xMin, xMax, yMin, yMax);
  }
  return false;
}

std::int64_t FloorDiv(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
  return q;
}

class Plotter {
 public:
  Plotter(const TPixelRows& pixels, const TPixelBox& clip, std::uint32_t color, int width)
      : FBits(pixels.Bits),
        FStride(pixels.Stride),
        FClip(clip),
        FColor(color),
        FBefore((width - 1) / 2),
        FAfter(width / 2) {}

  // How far outside the clip rectangle a line pixel may lie and still reach
  // into it.
  int Reach() const { return std::max(FBefore, FAfter); }

  void Plot(std::int64_t x, std::int64_t y) {
    if (FBefore == 0 && FAfter == 0) {
      if (x >= FClip.Left && x <= FClip.Right && y >= FClip.Top && y <= FClip.Bottom) Set(x, y);
      return;
    }
    const std::int64_t left = std::max<std::int64_t>(x - FBefore, FClip.Left);
    const std::int64_t right = std::min<std::int64_t>(x + FAfter, FClip.Right);
    const std::int64_t top = std::max<std::int64_t>(y - FBefore, FClip.Top);
    const std::int64_t bottom = std::min<std::int64_t>(y + FAfter, FClip.Bottom);
    for (std::int64_t row = top; row <= bottom; ++row) {
      for (std::int64_t col = left; col <= right; ++col) Set(col, row);
    }
  }

 private:
  void Set(std::int64_t x, std::int64_t y) {
    FBits[y * FStride + x] = FColor;
  }

  std::uint32_t* FBits;
  std::ptrdiff_t FStride;
  TPixelBox FClip;
  std::uint32_t FColor;
  int FBefore;
  int FAfter;
};

}  // namespace

void DrawClippedLine(const TPixelRows& pixels, const TPixelBox& clipBox, double x0, double y0, double x1, double y1,
                     std::uint32_t color, TDash dash, int width) {
  const TPixelBox clip{std::max(clipBox.Left, 0), std::max(clipBox.Top, 0), std::min(clipBox.Right, pixels.Width - 1),
                       std::min(clipBox.Bottom, pixels.Height - 1)};
  if (clip.Left > clip.Right || clip.Top > clip.Bottom) return;
  if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return;
  x0 = std::clamp(x0, -Huge, Huge);
  y0 = std::clamp(y0, -Huge, Huge);
  x1 = std::clamp(x1, -Huge, Huge);
  y1 = std::clamp(y1, -Huge, Huge);
  if (!ClipToBox(x0, y0, x1, y1, clip.Left - Far, clip.Right + Far, clip.Top - Far, clip.Bottom + Far))
    return;

  Plotter plotter(pixels, clip, color, std::clamp(width, 1, MaxWidth));
  const DashPattern pattern = PatternOf(dash);

  // Work along the major axis, the one in which the line is longer, and
  // always from its lower end, so that a line and its reverse match.
  std::int64_t ma = static_cast<std::int64_t>(std::nearbyint(x0));
  std::int64_t na = static_cast<std::int64_t>(std::nearbyint(y0));
  std::int64_t mb = static_cast<std::int64_t>(std::nearbyint(x1));
  std::int64_t nb = static_cast<std::int64_t>(std::nearbyint(y1));
  const bool steep = std::abs(nb - na) > std::abs(mb - ma);
  if (steep) {
    std::swap(ma, na);
    std::swap(mb, nb);
  }
  if (ma > mb) {
    std::swap(ma, mb);
    std::swap(na, nb);
  }
  auto plot = [&](std::int64_t m, std::int64_t n) {
    if (steep) {
      plotter.Plot(n, m);
    } else {
      plotter.Plot(m, n);
    }
  };

  const std::int64_t dMajor = mb - ma;
  const std::int64_t dMinor = nb - na;
  if (dMajor == 0) {
    plot(ma, na);
    return;
  }
  const int reach = plotter.Reach();
  const std::int64_t clipLow = steep ? clip.Top : clip.Left;
  const std::int64_t clipHigh = steep ? clip.Bottom : clip.Right;
  const std::int64_t first = std::max(ma, clipLow - reach);
  const std::int64_t last = std::min(mb, clipHigh + reach);
  if (first > last) return;

  // Minor offset at major step i: floor(i·dMinor/dMajor + 1/2), the nearest
  // pixel with ties going up; carried on as quotient and remainder.
  const std::int64_t den = 2 * dMajor;
  const std::int64_t num = 2 * (first - ma) * dMinor + dMajor;
  std::int64_t q = FloorDiv(num, den);
  std::int64_t r = num - q * den;
  for (std::int64_t m = first; m <= last; ++m) {
    if (pattern.period == 1 || (pattern.on >> ((m - ma) % pattern.period) & 1u)) plot(m, na + q);
    r += 2 * dMinor;
    if (r >= den) {
      r -= den;
      ++q;
    } else if (r < 0) {
      r += den;
      --q;
    }
  }
}

}  // namespace quarnel
