/*
 * Creates the picture all opaque black; a negative side counts as 0, which leaves no pixels.
 */
#include "model/lattice_picture.h"

#include <algorithm>

namespace quarnel {

TLatticePicture::TLatticePicture(std::int32_t width, std::int32_t height)
    : FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FPixels(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), Opaque) {}

}  // namespace quarnel
