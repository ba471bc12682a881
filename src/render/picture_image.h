#pragma once
// The model's lattice picture as a QImage, sharing its pixels (no copy):
// the picture is opaque 0xAARRGGBB words, which is what RGB32 expects. The
// image is valid as long as the picture is and does not change its size.
#include <QImage>

#include "model/lattice_picture.h"

namespace quarnel {

inline QImage PictureImage(const TLatticePicture& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.Pixels()), picture.Width(), picture.Height(),
                static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
}

}  // namespace quarnel
