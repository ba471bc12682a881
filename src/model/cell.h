#pragma once
// One cell of the lattice: its potential, its state and what is needed to
// draw it.
#include <cstdint>

#include "model/extended.h"
#include "model/lattice_picture.h"
#include "model/rounding.h"

namespace quarnel {

class TCell {
 public:
  // X, Y: the centre on the lattice picture; Size: half the edge of the
  // drawn square. Only the state changes after construction.
  TCell(std::int32_t X, std::int32_t Y, std::int32_t Size, std::int32_t FillColor)
      : FPositionX(X), FPositionY(Y), FSize(Size), FFillColor(FillColor) {}

  TExtended Potential = 0;
  std::int32_t BirthStep = 0;
  std::int32_t Age = 0;
  std::int32_t GrayLevel = 0;

  std::int32_t PositionX() const { return FPositionX; }
  std::int32_t PositionY() const { return FPositionY; }
  std::int32_t Size() const { return FSize; }
  std::int32_t FillColor() const { return FFillColor; }
  std::int32_t State() const { return FState; }  // 0 liquid, 1 solid
  void SetState(std::int32_t value) { FState = value; }

  // A square of 2 * Size pixels around the centre, in the gray given by the
  // low 8 bits of GrayLevel (the value wraps, it is not clamped).
  void Draw(TLatticePicture& canvas) const {
    const auto gray = static_cast<std::uint8_t>(GrayLevel & 0xFF);
    canvas.FillRect(WrapSub(FPositionX, FSize), WrapSub(FPositionY, FSize), WrapAdd(FPositionX, FSize),
                    WrapAdd(FPositionY, FSize), gray);
  }

 private:
  std::int32_t FPositionX;
  std::int32_t FPositionY;
  std::int32_t FSize;
  std::int32_t FFillColor;
  std::int32_t FState = 0;
};

}  // namespace quarnel
