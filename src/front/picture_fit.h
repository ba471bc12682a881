#pragma once
// How the page shows the lattice picture in its drawing panel: the whole
// lattice, as large as it fits, with crisp cells.
//
// A picture that fits at a whole scale is shown at the largest, its cells
// squares of whole pixels. It fits where it is no larger than the panel's
// inside and one cell (CellPitch pixels) more: so the window's own
// 101 x 101 lattice keeps the window's look in its 400 x 400 inside, 4
// pixels a cell, its last column and row under the border. A larger
// picture is scaled down to the inside: crisp, the nearest picture pixel
// (one cell a device pixel wider than the next at most), while every cell
// keeps a device pixel; smoothed below that, where single cells would drop
// out.
#include <cstdint>

namespace quarnel {

struct TPictureFit {
  double Width = 0;  // CSS pixels
  double Height = 0;
  bool Smooth = false;
};

// The picture's size in its pixels, the panel's inside in CSS pixels and
// the device pixels of a CSS pixel. Without an inside (a panel not laid
// out), the picture as it is.
TPictureFit FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, double insideWidth,
                       double insideHeight, double devicePixelRatio);

}  // namespace quarnel
