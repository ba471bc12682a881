#pragma once
// The lattice picture as a PNG file: 8-bit RGB at 100 dots per inch, every
// row but the first filtered as its difference to the row above, compressed
// by TDeflateStream. Every front end writes it with this code, so the same
// state gives the same bytes in the window, quarnel-batch and the page.
// The texts go into tEXt chunks before the pixels.
#include <ostream>
#include <string>

#include "model/lattice_picture.h"
#include "formats/png_chunks.h"

namespace quarnel {

// Returns whether the stream took every byte.
bool WriteLatticePng(const TLatticePicture& picture, std::ostream& out, const TPngTexts& texts = {});
std::string LatticePng(const TLatticePicture& picture, const TPngTexts& texts = {});

}  // namespace quarnel
