/*
 * Passes a line on a 32-bit QImage to the raster: the clip rectangle is cut to the image, the pen
 * style becomes a dash pattern, and the pixels go over as a raw view.
 */
#include "render/chart/image_line.h"

#include "render/chart/line_raster.h"

namespace quarnel {

namespace {

TDash DashOf(Qt::PenStyle style) {
  switch (style) {
    case Qt::DashLine:
      return TDash::Dash;
    case Qt::DotLine:
      return TDash::Dot;
    case Qt::DashDotLine:
      return TDash::DashDot;
    case Qt::DashDotDotLine:
      return TDash::DashDotDot;
    default:
      return TDash::Solid;
  }
}

}  // namespace

void DrawClippedLine(QImage& image, const QRect& clipRect, double x0, double y0, double x1, double y1, QRgb color,
                     Qt::PenStyle style, int width) {
  if (style == Qt::NoPen || image.depth() != 32) return;
  const QRect clip = clipRect & image.rect();
  if (clip.isEmpty()) return;
  // bits() detaches an image that shares its data, so copies keep their pixels. The stride changes
  // from bytes to pixels.
  const TPixelRows pixels{reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4, image.width(),
                          image.height()};
  DrawClippedLine(pixels, {clip.left(), clip.top(), clip.right(), clip.bottom()}, x0, y0, x1, y1, color, DashOf(style),
                  width);
}

}  // namespace quarnel
