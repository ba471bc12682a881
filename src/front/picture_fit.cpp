/*
 * Picks the size at which a picture is shown: a whole multiple of its pixels where one fits, else
 * scaled down to the panel's tighter side.
 */
#include "front/picture_fit.h"

#include <algorithm>
#include <cmath>

#include "model/lattice.h"

namespace quarnel {

TPictureFit FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, double insideWidth,
                       double insideHeight, double devicePixelRatio) {
  const double width = pictureWidth;
  const double height = pictureHeight;
  if (pictureWidth <= 0 || pictureHeight <= 0 || insideWidth <= 0 || insideHeight <= 0) {
    return {width, height, false};
  }
  // With a CellPitch of 4, a side of 404 in 900 gives 904 / 404, so 2; 808 in 400 gives 0.5, so 0
  // and the scaling below.
  const double whole = std::floor(std::min((insideWidth + CellPitch) / width, (insideHeight + CellPitch) / height));
  if (whole >= 1) return {whole * width, whole * height, false};
  // The side that limits it fills the inside exactly.
  const bool byWidth = insideWidth / width <= insideHeight / height;
  const double scale = byWidth ? insideWidth / width : insideHeight / height;
  return {byWidth ? insideWidth : width * insideHeight / height, byWidth ? height * insideWidth / width : insideHeight,
          scale * CellPitch * devicePixelRatio < 1};
}

}  // namespace quarnel
