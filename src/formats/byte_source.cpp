/*
 * Serves bytes in order from memory and puts a buffer between a source and a reader that takes
 * small pieces. TByteReader refills only once its buffer is used up, so the source stands just
 * past the last buffered byte.
 */
#include "formats/byte_source.h"

#include <algorithm>
#include <cstring>

namespace quarnel {

namespace {

constexpr std::size_t BufferSize = 1 << 16;

}  // namespace

std::size_t TMemorySource::Read(std::uint8_t* bytes, std::size_t count) {
  const std::size_t taken = std::min(count, FBytes.size());
  std::memcpy(bytes, FBytes.data(), taken);
  FBytes.remove_prefix(taken);
  return taken;
}

std::uint64_t TMemorySource::Skip(std::uint64_t count) {
  const auto skipped = static_cast<std::size_t>(std::min<std::uint64_t>(count, FBytes.size()));
  FBytes.remove_prefix(skipped);
  return skipped;
}

TByteReader::TByteReader(TByteSource& source) : FSource(source), FBuffer(BufferSize) {}

bool TByteReader::Fill() {
  FAt = 0;
  FEnd = FSource.Read(FBuffer.data(), FBuffer.size());
  return FEnd > 0;
}

bool TByteReader::Read(std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    // The bytes may end here after earlier pieces were copied, so a false result can leave bytes
    // partly filled and those pieces taken.
    if (FAt == FEnd && !Fill()) return false;
    const std::size_t piece = std::min(count, FEnd - FAt);
    std::memcpy(bytes, FBuffer.data() + FAt, piece);
    FAt += piece;
    bytes += piece;
    count -= piece;
  }
  return true;
}

bool TByteReader::Append(std::size_t count, std::string& text) {
  while (count > 0) {
    if (FAt == FEnd && !Fill()) return false;
    const std::size_t piece = std::min(count, FEnd - FAt);
    text.append(reinterpret_cast<const char*>(FBuffer.data() + FAt), piece);
    FAt += piece;
    count -= piece;
  }
  return true;
}

bool TByteReader::Skip(std::uint64_t count) {
  // The source is already past the buffered bytes, so these go first: with 10 buffered, a skip of
  // 25 takes 10 here and 15 from the source.
  const auto buffered = static_cast<std::size_t>(std::min<std::uint64_t>(count, FEnd - FAt));
  FAt += buffered;
  count -= buffered;
  return count == 0 || FSource.Skip(count) == count;
}

}  // namespace quarnel
