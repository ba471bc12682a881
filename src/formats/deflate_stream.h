#pragma once
// A zlib stream (RFC 1950, 1951) of whatever is added, for the PNG files:
// repeats found within the last 32 KiB, in blocks of Huffman codes made for
// each block's own symbols. Made here rather than taken from a library so
// that every front end, the page's WebAssembly included, writes the same
// bytes for the same data.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quarnel {

class TDeflateStream {
 public:
  // The compressed bytes are handed to out as they come, in pieces.
  using TOut = std::function<void(const std::uint8_t* bytes, std::size_t count)>;
  explicit TDeflateStream(TOut out);

  void Add(const std::uint8_t* bytes, std::size_t count);
  // Ends the stream; nothing may be added after it.
  void Finish();

 private:
  // A literal byte (Distance 0) or a repeat of Length bytes from Distance
  // back.
  struct TToken {
    std::uint16_t Length;
    std::uint16_t Distance;
  };

  void Compress(bool all);
  std::size_t MatchAt(std::size_t at, std::size_t available, std::size_t& distance) const;
  void Remember(std::size_t at);
  void WriteBlock(bool last);
  void Bits(std::uint32_t value, int count);
  void Code(std::uint32_t code, int length);
  void Flush(bool all);

  TOut FOut;
  std::vector<std::uint8_t> FWindow;  // the last 32 KiB at least, and what is still to compress
  std::size_t FNext = 0;              // the first byte not yet compressed, in FWindow
  std::uint64_t FDropped = 0;         // the bytes before FWindow's first
  std::vector<std::int64_t> FHeads;   // the last place of each hash, -1 for none
  std::vector<std::int64_t> FChain;   // the place before, of the same hash
  std::vector<TToken> FTokens;        // the block being gathered
  std::uint32_t FAdlerA = 1, FAdlerB = 0;
  std::uint64_t FBitBuffer = 0;
  int FBitCount = 0;
  std::vector<std::uint8_t> FBytes;  // compressed, not yet handed out
};

}  // namespace quarnel
