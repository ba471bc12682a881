#include "model/memory_check.h"

#include "model/simulation.h"

namespace quarnel {

namespace {

// An encoder may work on a copy of the picture (Qt's images cannot borrow
// pixels that they may not change), with a byte a pixel of its own beside
// it.
constexpr std::uint64_t EncoderBytesPerPixel = TLatticePicture::BytesPerPixel + 1;

// In tenths of a gigabyte or megabyte, rounded to nearest, ties to even;
// whole numbers, so that no library's floating-point formatting (nor a
// locale) is needed.
std::string Amount(std::uint64_t bytes) {
  const bool gigabytes = bytes >= (1ull << 30);
  const std::uint64_t unit = gigabytes ? (1ull << 30) : (1ull << 20);
  std::uint64_t tenths = bytes / unit * 10;
  const std::uint64_t rest = bytes % unit * 10;
  tenths += rest / unit;
  const std::uint64_t left = rest % unit;
  if (left * 2 > unit || (left * 2 == unit && tenths % 2 == 1)) ++tenths;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (gigabytes ? " GB" : " MB");
}

}  // namespace

std::uint64_t BytesNeeded(const TRunSize& size, std::uint64_t workingBytes) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(size.Columns) * static_cast<std::uint64_t>(size.Rows) *
                               static_cast<std::uint64_t>(CellPitch * CellPitch);
  const std::uint64_t encoding = size.WithPicture && size.EncodesPictures ? pixels * EncoderBytesPerPixel : 0;
  return TSimulation::BytesNeeded(size.Columns, size.Rows, size.WithPicture) + encoding + workingBytes;
}

std::optional<TMemoryRoom> MemoryRoom(std::optional<std::uint64_t> available,
                                      std::optional<std::uint64_t> addressSpaceLeft) {
  std::optional<TMemoryRoom> room;
  if (available) room = TMemoryRoom{*available, "of available memory"};
  if (addressSpaceLeft && (!room || *addressSpaceLeft < room->Bytes)) {
    room = TMemoryRoom{*addressSpaceLeft, "left under the address-space limit"};
  }
  return room;
}

std::string MemoryRefusal(const TRunSize& size, std::uint64_t needed, const std::optional<TMemoryRoom>& room) {
  return MemoryRefusal("a " + std::to_string(size.Columns) + "x" + std::to_string(size.Rows) + " lattice" +
                           (size.WithPicture ? " with its picture" : ""),
                       needed, room);
}

std::string MemoryRefusal(std::string_view what, std::uint64_t needed, const std::optional<TMemoryRoom>& room) {
  if (!room || needed <= room->Bytes) return {};
  return "not enough memory: " + std::string(what) + " needs about " + Amount(needed) + ", more than the " +
         Amount(room->Bytes) + " " + room->Bound;
}

}  // namespace quarnel
