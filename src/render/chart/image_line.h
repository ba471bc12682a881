#pragma once
// The line raster on a Qt image, with a Qt pen style.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <Qt>

namespace quarnel {

// DrawClippedLine of line_raster.h on the image's pixels; `image` must be 32
// bits deep, and NoPen draws nothing.
void DrawClippedLine(QImage& image, const QRect& clip, double x0, double y0, double x1, double y1, QRgb color,
                     Qt::PenStyle style = Qt::SolidLine, int width = 1);

}  // namespace quarnel
