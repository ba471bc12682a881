#include "model/deflate_stream.h"

#include <algorithm>

namespace quarnel {

namespace {

constexpr std::size_t WindowSize = 32768;
constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 258;
constexpr int HashBits = 15;
// How many earlier places of one hash are tried: enough for the pictures'
// repeats, which are mostly a row or a cell apart.
constexpr int ChainLength = 16;
constexpr std::size_t OutPiece = 1 << 16;
constexpr std::uint32_t AdlerModulus = 65521;
// Adler sums stay below 2^32 over this many bytes between reductions.
constexpr std::size_t AdlerRun = 5552;

// The lengths 3..258 and distances 1..32768 as codes with extra bits.
constexpr std::uint16_t LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t DistanceBase[] = {1,   2,   3,   4,    5,    7,    9,    13,    17,    25,
                                          33,  49,  65,  97,   129,  193,  257,  385,   513,   769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t DistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Mirrors the lowest length bits: 110 over three bits becomes 011.
std::uint32_t Reversed(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
  return reversed;
}

// Reads three bytes, which the caller must have checked are there. Different bytes may share a
// hash, so a candidate still has to be compared.
std::size_t Hash(const std::uint8_t* bytes) {
  const std::uint32_t three = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  return (three * 2654435761u) >> (32 - HashBits);
}

}  // namespace

TDeflateStream::TDeflateStream(TOut out)
    : FOut(std::move(out)), FHeads(std::size_t{1} << HashBits, -1), FChain(WindowSize, -1) {
  FBytes.push_back(0x78);  // deflate, 32 KiB window
  FBytes.push_back(0x01);  // no dictionary, the check bits
  Bits(1, 1);              // the last block
  Bits(1, 2);              // of fixed codes
}

void TDeflateStream::Add(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t done = 0; done < count;) {
    const std::size_t run = std::min(count - done, AdlerRun);
    for (std::size_t i = done; i < done + run; ++i) {
      FAdlerA += bytes[i];
      FAdlerB += FAdlerA;
    }
    FAdlerA %= AdlerModulus;
    FAdlerB %= AdlerModulus;
    done += run;
  }
  // The checksum above covers the bytes as given, not the compressed ones.
  FWindow.insert(FWindow.end(), bytes, bytes + count);
  Compress(false);
}

void TDeflateStream::Finish() {
  Compress(true);
  Code(0, 7);  // the end of the block
  if (FBitCount > 0) Bits(0, 8 - FBitCount);
  for (const std::uint32_t byte : {FAdlerB >> 8, FAdlerB, FAdlerA >> 8, FAdlerA}) {
    FBytes.push_back(static_cast<std::uint8_t>(byte));
  }
  Flush(true);
}

// Compresses what has MaxMatch bytes after it (all of it at the end), then
// drops what is beyond the window.
void TDeflateStream::Compress(bool all) {
  const std::size_t end = FWindow.size();
  while (FNext < end && (all || end - FNext >= MaxMatch)) {
    std::size_t distance = 0;
    const std::size_t length = MatchAt(FNext, end - FNext, distance);
    if (length >= MinMatch) {
      Repeat(length, distance);
      for (std::size_t i = 0; i < length; ++i) Remember(FNext + i);
      FNext += length;
    } else {
      Literal(FWindow[FNext]);
      Remember(FNext);
      ++FNext;
    }
  }
  if (FNext > 2 * WindowSize) {
    const std::size_t drop = FNext - WindowSize;
    FWindow.erase(FWindow.begin(), FWindow.begin() + static_cast<std::ptrdiff_t>(drop));
    FNext -= drop;
    FDropped += drop;
  }
  Flush(false);
}

// The longest earlier repeat of the bytes at at, and its distance.
std::size_t TDeflateStream::MatchAt(std::size_t at, std::size_t available, std::size_t& distance) const {
  if (available < MinMatch) return 0;
  const std::size_t limit = std::min(available, MaxMatch);
  const auto here = static_cast<std::int64_t>(FDropped + at);
  std::size_t best = 0;
  // Candidates come newest first. The walk stops at -1 or beyond the window, where the bytes may
  // be dropped and the FChain slot may already belong to a newer position.
  std::int64_t candidate = FHeads[Hash(&FWindow[at])];
  for (int tries = 0; tries < ChainLength && candidate >= 0 && here - candidate <= static_cast<std::int64_t>(WindowSize);
       ++tries) {
    const std::size_t from = static_cast<std::size_t>(candidate) - FDropped;
    // The repeat may run into the bytes being matched: a row of equal bytes matches at distance 1.
    std::size_t length = 0;
    while (length < limit && FWindow[from + length] == FWindow[at + length]) ++length;
    // Only a longer match replaces the best, so among equal ones the nearest stays, which needs no
    // more extra bits.
    if (length > best) {
      best = length;
      distance = static_cast<std::size_t>(here - candidate);
      if (best == limit) break;
    }
    candidate = FChain[static_cast<std::size_t>(candidate) % WindowSize];
  }
  return best;
}

void TDeflateStream::Remember(std::size_t at) {
  // The last two bytes of the window cannot be hashed yet and are not entered.
  if (at + MinMatch > FWindow.size()) return;
  const std::size_t hash = Hash(&FWindow[at]);
  const auto place = static_cast<std::int64_t>(FDropped + at);
  // The old head must be saved in the chain before it is replaced, or the earlier positions would
  // be lost.
  FChain[static_cast<std::size_t>(place) % WindowSize] = FHeads[hash];
  FHeads[hash] = place;
}

// The fixed codes: 0-143 in 8 bits from 0x30, 144-255 in 9 from 0x190,
// 256-279 in 7 from 0, 280-287 in 8 from 0xC0.
void TDeflateStream::Literal(std::uint8_t byte) {
  if (byte < 144) {
    Code(0x30u + byte, 8);
  } else {
    Code(0x190u + (byte - 144u), 9);
  }
}

void TDeflateStream::Repeat(std::size_t length, std::size_t distance) {
  int slot = 28;
  while (LengthBase[slot] > length) --slot;
  const auto symbol = static_cast<std::uint32_t>(257 + slot);
  if (symbol < 280) {
    Code(symbol - 256, 7);
  } else {
    Code(0xC0u + (symbol - 280), 8);
  }
  Bits(static_cast<std::uint32_t>(length - LengthBase[slot]), LengthExtra[slot]);
  int place = 29;
  while (DistanceBase[place] > distance) --place;
  Code(static_cast<std::uint32_t>(place), 5);
  Bits(static_cast<std::uint32_t>(distance - DistanceBase[place]), DistanceExtra[place]);
}

// Huffman codes go most significant bit first, everything else least.
void TDeflateStream::Code(std::uint32_t code, int length) { Bits(Reversed(code, length), length); }

// The value must have no bits above count, since it is merged with OR. Fewer than 8 bits stay
// behind after each call, so the 64-bit buffer has ample room. Writing 1 in one bit and then 2 in
// two bits leaves 101.
void TDeflateStream::Bits(std::uint32_t value, int count) {
  FBitBuffer |= static_cast<std::uint64_t>(value) << FBitCount;
  FBitCount += count;
  while (FBitCount >= 8) {
    FBytes.push_back(static_cast<std::uint8_t>(FBitBuffer));
    FBitBuffer >>= 8;
    FBitCount -= 8;
  }
}

void TDeflateStream::Flush(bool all) {
  if (FBytes.empty() || (!all && FBytes.size() < OutPiece)) return;
  // The callback gets a pointer into FBytes, which is cleared right after, so it has to use or
  // copy the bytes before it returns.
  FOut(FBytes.data(), FBytes.size());
  FBytes.clear();
}

}  // namespace quarnel
