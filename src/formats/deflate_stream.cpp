/*
 * Compresses added bytes into one zlib stream, handed out in pieces. Add updates the checksum and
 * appends to the window, and Compress turns the window into tokens, finding repeats through hash
 * chains. WriteBlock makes Huffman codes from the gathered tokens' counts and sends them through
 * Bits into FBytes, which Flush hands to FOut. Blocks follow each other without padding, so the
 * bit buffer carries over from one to the next. Finish must come last, and once.
 */
#include "formats/deflate_stream.h"

#include <algorithm>
#include <array>
#include <queue>
#include <tuple>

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
// Symbols a block gathers before its codes are made.
constexpr std::size_t BlockTokens = 1 << 15;
constexpr int MaxCodeLength = 15;
constexpr int MaxLengthCodeLength = 7;
constexpr int EndOfBlock = 256;
// The order the lengths of the code-length code are sent in.
constexpr int LengthCodeOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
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

// Bits sends the lowest bit first, so a Huffman code is mirrored beforehand: 110 of length 3
// becomes 011.
std::uint32_t Reversed(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
  return reversed;
}

// The code lengths of a Huffman code for the frequencies, none beyond
// maxLength: the tree is built again from frequencies halved until it fits.
// Ties go by the node's number, so the lengths are the same everywhere.
std::vector<int> CodeLengths(std::vector<std::uint64_t> frequencies, int maxLength) {
  // A symbol's length is its depth in the tree: frequencies 1, 1, 2, 4 give lengths 3, 3, 2, 1.
  // Symbols of frequency 0 stay out of the tree and keep length 0.
  const std::size_t symbols = frequencies.size();
  for (;;) {
    using TNode = std::tuple<std::uint64_t, std::size_t>;  // frequency, number
    std::priority_queue<TNode, std::vector<TNode>, std::greater<>> queue;
    std::vector<std::size_t> parent(symbols, 0);
    for (std::size_t s = 0; s < symbols; ++s) {
      if (frequencies[s] > 0) queue.emplace(frequencies[s], s);
    }
    std::vector<int> lengths(symbols, 0);
    // A lone symbol would be the root, at depth 0, and its code would have no bits; it gets one
    // bit instead.
    if (queue.size() == 1) {
      lengths[std::get<1>(queue.top())] = 1;
      return lengths;
    }
    while (queue.size() > 1) {
      const auto [first, a] = queue.top();
      queue.pop();
      const auto [second, b] = queue.top();
      queue.pop();
      // The new node's number is the size of parent before the push below. The root is made last,
      // so it has the highest number, where the walk that counts depths stops.
      parent[a] = parent[b] = parent.size();
      parent.push_back(0);
      queue.emplace(first + second, parent.size() - 1);
    }
    int longest = 0;
    for (std::size_t s = 0; s < symbols; ++s) {
      if (frequencies[s] == 0) continue;
      for (std::size_t node = s; node != parent.size() - 1; node = parent[node]) ++lengths[s];
      longest = std::max(longest, lengths[s]);
    }
    if (longest <= maxLength) return lengths;
    // Rounding up keeps a used symbol at 1 or more, so it never loses its code. With a limit of 2,
    // frequencies 1, 1, 2, 4 become 1, 1, 1, 2, and all four lengths are then 2.
    for (std::uint64_t& f : frequencies) f = f == 0 ? 0 : (f + 1) / 2;
  }
}

// The canonical codes of the lengths (RFC 1951, 3.2.2).
std::vector<std::uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
  std::array<std::uint32_t, MaxCodeLength + 2> count{};
  for (const int length : lengths) ++count[static_cast<std::size_t>(length)];
  // Unused symbols have length 0 and must not shift the first code of length 1.
  count[0] = 0;
  std::array<std::uint32_t, MaxCodeLength + 2> next{};
  // Finds the first code of each length; symbols of that length then count up from it in order.
  // Lengths 3, 3, 2, 1 give first codes 0, 10 and 110, so the symbols get 110, 111, 10 and 0.
  for (std::size_t bits = 1, code = 0; bits <= MaxCodeLength; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = static_cast<std::uint32_t>(code);
  }
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] > 0) codes[s] = next[static_cast<std::size_t>(lengths[s])]++;
  }
  return codes;
}

// The last base not above the length; the length must be at least 3, or the search runs off the
// table's start. Length 20 gives slot 12, with base 19 and 1 left for the extra bits.
int LengthSlot(std::size_t length) {
  int slot = 28;
  while (LengthBase[slot] > length) --slot;
  return slot;
}

// Same search for distances, which must be at least 1: distance 100 gives slot 13, with base 97
// and 3 left over.
int DistanceSlot(std::size_t distance) {
  int slot = 29;
  while (DistanceBase[slot] > distance) --slot;
  return slot;
}

// Reads three bytes, so callers check that three are there. Different bytes may share a hash,
// which is why MatchAt compares the bytes themselves.
std::size_t Hash(const std::uint8_t* bytes) {
  const std::uint32_t three = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  return (three * 2654435761u) >> (32 - HashBits);
}

}  // namespace

TDeflateStream::TDeflateStream(TOut out)
    : FOut(std::move(out)), FHeads(std::size_t{1} << HashBits, -1), FChain(WindowSize, -1) {
  // Taken as one number the two header bytes are 0x7801 = 30721 = 31 * 991. A zlib header must be
  // a multiple of 31, so neither byte can be changed alone.
  FBytes.push_back(0x78);  // deflate, 32 KiB window
  FBytes.push_back(0x01);  // no dictionary, the check bits
}

void TDeflateStream::Add(const std::uint8_t* bytes, std::size_t count) {
  // The checksum covers the bytes as added, before compression. Both sums are reduced after each
  // run, so they enter the next one below the modulus.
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
  FWindow.insert(FWindow.end(), bytes, bytes + count);
  Compress(false);
}

void TDeflateStream::Finish() {
  Compress(true);
  // Written even when no tokens are left, since the stream needs a block marked as last.
  WriteBlock(true);
  // Bits leaves at most 7 bits waiting. They are filled up to a byte with zeros, because the
  // checksum starts on a byte boundary.
  if (FBitCount > 0) Bits(0, 8 - FBitCount);
  // Most significant byte first: after the bytes 97 and 98, A is 196 and B is 294, sent as 01 26
  // 00 C4.
  for (const std::uint32_t byte : {FAdlerB >> 8, FAdlerB, FAdlerA >> 8, FAdlerA}) {
    FBytes.push_back(static_cast<std::uint8_t>(byte));
  }
  Flush(true);
}

// Compresses what has MaxMatch bytes after it (all of it at the end), then
// drops what is beyond the window.
void TDeflateStream::Compress(bool all) {
  const std::size_t end = FWindow.size();
  // Waiting for MaxMatch bytes lets a repeat reach its full length instead of being cut where the
  // added data happens to end. At most 257 bytes stay behind for the next call.
  while (FNext < end && (all || end - FNext >= MaxMatch)) {
    std::size_t distance = 0;
    // The search comes before Remember, or the place would find itself at distance 0, which marks
    // a literal.
    const std::size_t length = MatchAt(FNext, end - FNext, distance);
    if (length >= MinMatch) {
      FTokens.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
      // Places inside the repeat are entered too, so that later repeats can start there.
      for (std::size_t i = 0; i < length; ++i) Remember(FNext + i);
      FNext += length;
    } else {
      FTokens.push_back({FWindow[FNext], 0});
      Remember(FNext);
      ++FNext;
    }
    if (FTokens.size() == BlockTokens) WriteBlock(false);
  }
  // Waiting for two windows makes each erase drop more than 32768 bytes, so the rest is not moved
  // on every call. With FNext at 70000, 37232 bytes go and FNext becomes 32768, which keeps the
  // farthest allowed distance in reach.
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
  // Places in FHeads and FChain count from the start of the data, so they stay valid when the
  // window's front is dropped.
  const auto here = static_cast<std::int64_t>(FDropped + at);
  std::size_t best = 0;
  std::int64_t candidate = FHeads[Hash(&FWindow[at])];
  for (int tries = 0; tries < ChainLength && candidate >= 0 && here - candidate <= static_cast<std::int64_t>(WindowSize);
       ++tries) {
    const std::size_t from = static_cast<std::size_t>(candidate) - FDropped;
    // The repeat may run on into the bytes it produces: in "aaaaa" the second byte matches from
    // distance 1 for length 4.
    std::size_t length = 0;
    while (length < limit && FWindow[from + length] == FWindow[at + length]) ++length;
    // Only a longer match replaces the best, so among equals the nearest is kept, whose distance
    // takes no more extra bits.
    if (length > best) {
      best = length;
      distance = static_cast<std::size_t>(here - candidate);
      if (best == limit) break;
    }
    // A slot is overwritten only by a place at least 32768 further on, so within the window each
    // link leads to an older place.
    candidate = FChain[static_cast<std::size_t>(candidate) % WindowSize];
  }
  return best;
}

void TDeflateStream::Remember(std::size_t at) {
  // The last two places in the window lack the three bytes a hash needs and are not entered.
  if (at + MinMatch > FWindow.size()) return;
  const std::size_t hash = Hash(&FWindow[at]);
  const auto place = static_cast<std::int64_t>(FDropped + at);
  // The old head must be saved in the chain before it is replaced.
  FChain[static_cast<std::size_t>(place) % WindowSize] = FHeads[hash];
  FHeads[hash] = place;
}

void TDeflateStream::WriteBlock(bool last) {
  // Tokens are walked twice: here to count symbols, and after the codes are sent, to write them.
  std::vector<std::uint64_t> literalCounts(286, 0), distanceCounts(30, 0);
  for (const TToken& token : FTokens) {
    if (token.Distance == 0) {
      ++literalCounts[token.Length];
    } else {
      ++literalCounts[static_cast<std::size_t>(257 + LengthSlot(token.Length))];
      ++distanceCounts[static_cast<std::size_t>(DistanceSlot(token.Distance))];
    }
  }
  literalCounts[EndOfBlock] = 1;
  // A second symbol where a block holds none, so that its code is complete.
  literalCounts[0] = std::max<std::uint64_t>(literalCounts[0], FTokens.empty() ? 1 : 0);
  // Two distance codes at least, so that their code is complete.
  for (std::size_t s = 0; std::count_if(distanceCounts.begin(), distanceCounts.end(), [](auto c) { return c > 0; }) < 2; ++s) {
    // Adds symbol 0, then 1, until two are in use, keeping counts already there. If only symbol 5
    // is used, 0 joins it.
    distanceCounts[s] = std::max<std::uint64_t>(distanceCounts[s], 1);
  }
  const std::vector<int> literalLengths = CodeLengths(literalCounts, MaxCodeLength);
  const std::vector<int> distanceLengths = CodeLengths(distanceCounts, MaxCodeLength);
  // Stops at 257 at the latest, since EndOfBlock has a code, so the count less 257 sent below is
  // not negative.
  std::size_t literals = 286;
  while (literalLengths[literals - 1] == 0) --literals;
  std::size_t distances = 30;
  while (distanceLengths[distances - 1] == 0) --distances;

  // Both codes' lengths in a row, runs of zeros and repeats shortened:
  // 16 repeats the last length 3-6 times, 17 and 18 give 3-10 and 11-138
  // zeros.
  std::vector<int> all(literalLengths.begin(), literalLengths.begin() + static_cast<std::ptrdiff_t>(literals));
  all.insert(all.end(), distanceLengths.begin(), distanceLengths.begin() + static_cast<std::ptrdiff_t>(distances));
  struct TLengthSymbol {
    int Symbol;
    int Extra;
  };
  std::vector<TLengthSymbol> sent;
  // A run may cross from the literal lengths into the distance lengths, as both are sent as one
  // row. 150 zeros go as 18 with extra 127, then 18 with extra 1.
  for (std::size_t i = 0; i < all.size();) {
    std::size_t run = 1;
    while (i + run < all.size() && all[i + run] == all[i]) ++run;
    if (all[i] == 0 && run >= 11) {
      run = std::min<std::size_t>(run, 138);
      sent.push_back({18, static_cast<int>(run - 11)});
    } else if (all[i] == 0 && run >= 3) {
      sent.push_back({17, static_cast<int>(run - 3)});
    } else if (all[i] != 0 && run >= 4) {
      // The length itself is sent once, then repeated: nine 8s go as 8, then 16 with extra 3 for
      // six more, and the last two singly.
      run = std::min<std::size_t>(run, 7);
      sent.push_back({all[i], 0});
      sent.push_back({16, static_cast<int>(run - 4)});
    } else {
      run = 1;
      sent.push_back({all[i], 0});
    }
    i += run;
  }
  std::vector<std::uint64_t> lengthCounts(19, 0);
  for (const TLengthSymbol& symbol : sent) ++lengthCounts[static_cast<std::size_t>(symbol.Symbol)];
  if (std::count_if(lengthCounts.begin(), lengthCounts.end(), [](auto c) { return c > 0; }) < 2) {
    lengthCounts[lengthCounts[0] > 0 ? 1 : 0] = 1;
  }
  // Each of these lengths is sent in 3 bits, hence the limit of 7.
  const std::vector<int> lengthLengths = CodeLengths(lengthCounts, MaxLengthCodeLength);
  std::size_t lengthOrder = 19;
  while (lengthLengths[static_cast<std::size_t>(LengthCodeOrder[lengthOrder - 1])] == 0) --lengthOrder;

  Bits(last ? 1 : 0, 1);
  Bits(2, 2);  // Huffman codes of its own
  Bits(static_cast<std::uint32_t>(literals - 257), 5);
  Bits(static_cast<std::uint32_t>(distances - 1), 5);
  // At least four lengths are sent, and the field holds the number beyond four: 19 gives 15, the
  // most 4 bits hold.
  Bits(static_cast<std::uint32_t>(std::max<std::size_t>(lengthOrder, 4) - 4), 4);
  for (std::size_t k = 0; k < std::max<std::size_t>(lengthOrder, 4); ++k) {
    Bits(static_cast<std::uint32_t>(lengthLengths[static_cast<std::size_t>(LengthCodeOrder[k])]), 3);
  }
  const std::vector<std::uint32_t> lengthCodes = CanonicalCodes(lengthLengths);
  for (const TLengthSymbol& symbol : sent) {
    const auto s = static_cast<std::size_t>(symbol.Symbol);
    Code(lengthCodes[s], lengthLengths[s]);
    if (symbol.Symbol == 16) Bits(static_cast<std::uint32_t>(symbol.Extra), 2);
    if (symbol.Symbol == 17) Bits(static_cast<std::uint32_t>(symbol.Extra), 3);
    if (symbol.Symbol == 18) Bits(static_cast<std::uint32_t>(symbol.Extra), 7);
  }

  const std::vector<std::uint32_t> literalCodes = CanonicalCodes(literalLengths);
  const std::vector<std::uint32_t> distanceCodes = CanonicalCodes(distanceLengths);
  for (const TToken& token : FTokens) {
    if (token.Distance == 0) {
      Code(literalCodes[token.Length], literalLengths[token.Length]);
      continue;
    }
    // Length 20 from distance 100 goes as symbol 269 with 1 in 2 bits, then distance symbol 13
    // with 3 in 5 bits.
    const int slot = LengthSlot(token.Length);
    const auto symbol = static_cast<std::size_t>(257 + slot);
    Code(literalCodes[symbol], literalLengths[symbol]);
    Bits(static_cast<std::uint32_t>(token.Length - LengthBase[slot]), LengthExtra[slot]);
    const auto place = static_cast<std::size_t>(DistanceSlot(token.Distance));
    Code(distanceCodes[place], distanceLengths[place]);
    Bits(static_cast<std::uint32_t>(token.Distance - DistanceBase[place]), DistanceExtra[place]);
  }
  Code(literalCodes[EndOfBlock], literalLengths[EndOfBlock]);
  FTokens.clear();
}

// Huffman codes go most significant bit first, everything else least.
void TDeflateStream::Code(std::uint32_t code, int length) { Bits(Reversed(code, length), length); }

void TDeflateStream::Bits(std::uint32_t value, int count) {
  // The value must fit in count bits, or it would spoil the bits that follow. In an empty buffer,
  // 1 in one bit and then 2 in two bits give 101.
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
  // The pointer is into FBytes, which is cleared right after, so the receiver must use or copy the
  // bytes during the call.
  FOut(FBytes.data(), FBytes.size());
  FBytes.clear();
}

}  // namespace quarnel
