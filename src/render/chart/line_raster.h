#pragma once
// Aliased lines straight into an image, pixel by pixel, so that the chart's
// pixels do not depend on the paint engine.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <Qt>

namespace quarnel {

// Draws the line between two points given in fractional pixel coordinates:
// each end is rounded to the nearest pixel (ties to even) and the pixels
// between follow Bresenham's rule, both end pixels included, so that lines
// laid end to end form an unbroken curve. Ends that round to the same pixel
// set that pixel. Pixels outside `clip` are left alone; coordinates may be
// anywhere, even infinite (NaN draws nothing). Widths above 1 stamp a square
// of that size on every pixel of the line. `image` must be 32 bits deep.
void DrawClippedLine(QImage& image, const QRect& clip, double x0, double y0, double x1, double y1, QRgb color,
                     Qt::PenStyle style = Qt::SolidLine, int width = 1);

}  // namespace quarnel
