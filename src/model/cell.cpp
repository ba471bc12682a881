/*
 * Draws a cell as a square: centre 10 and size 3 span 7 to 13, and a GrayLevel of 300 draws as 44.
 */
#include "model/cell.h"

#include "model/lattice_picture.h"
#include "model/rounding.h"

namespace quarnel {

void TCell::Draw(TLatticePicture& canvas) const {
  const auto gray = static_cast<std::uint8_t>(GrayLevel & 0xFF);
  canvas.FillRect(WrapSub(FPositionX, FSize), WrapSub(FPositionY, FSize), WrapAdd(FPositionX, FSize),
                  WrapAdd(FPositionY, FSize), gray);
}

}  // namespace quarnel
