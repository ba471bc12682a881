#include "model/memory_check.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "model/simulation.h"

namespace quarnel {

namespace {

// An encoder works on a copy of the picture (Qt's images cannot borrow
// pixels that they may not change), and a movie frame's palette indices add
// a byte a pixel.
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

// MemAvailable and SwapFree of /proc/meminfo, in bytes.
std::optional<std::uint64_t> AvailableMemory() {
  std::ifstream info("/proc/meminfo");
  std::optional<std::uint64_t> available;
  std::uint64_t swapFree = 0;
  std::string name;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (info >> name >> kilobytes >> unit) {
    if (name == "MemAvailable:") available = kilobytes * 1024;
    if (name == "SwapFree:") swapFree = kilobytes * 1024;
  }
  if (!available) return std::nullopt;
  return *available + swapFree;
}

// The address space the limit still leaves to this process.
std::optional<std::uint64_t> AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(statm >> pages)) return std::nullopt;
  const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace

std::uint64_t BytesNeeded(const TRunSize& size, std::uint64_t workingBytes) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(size.Columns) * static_cast<std::uint64_t>(size.Rows) *
                               static_cast<std::uint64_t>(CellPitch * CellPitch);
  const std::uint64_t encoding = size.WithPicture && size.EncodesPictures ? pixels * EncoderBytesPerPixel : 0;
  return TSimulation::BytesNeeded(size.Columns, size.Rows, size.WithPicture) + encoding + workingBytes;
}

std::optional<TMemoryRoom> MemoryRoom() {
  std::optional<TMemoryRoom> room;
  if (const auto available = AvailableMemory()) room = TMemoryRoom{*available, "of available memory"};
  if (const auto left = AddressSpaceLeft(); left && (!room || *left < room->Bytes)) {
    room = TMemoryRoom{*left, "left under the address-space limit"};
  }
  return room;
}

std::string MemoryRefusal(const TRunSize& size, std::uint64_t needed, const std::optional<TMemoryRoom>& room) {
  if (!room || needed <= room->Bytes) return {};
  return "not enough memory: a " + std::to_string(size.Columns) + "x" + std::to_string(size.Rows) + " lattice" +
         (size.WithPicture ? " with its picture" : "") + " needs about " + Amount(needed) +
         ", more than the " + Amount(room->Bytes) + " " + room->Bound;
}

}  // namespace quarnel
