/*
 * Builds and walks PNG chunks, with the CRC-32 that closes each of them. Writing gathers a chunk
 * in memory and sends it out in one call; WithPngTexts splices text chunks into a finished file
 * and copies its other bytes as they are. Reading goes forward only, up to IEND, and returns
 * nothing but the texts.
 */
#include "formats/png_chunks.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace quarnel {

namespace {

// Holds, for each byte value, the effect of its eight bits on the CRC, low bit first, so that
// CrcOver can take a whole byte per lookup. 0xEDB88320 is the CRC-32 polynomial in reversed bit
// order.
std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// The CRC goes on over each piece of a chunk in turn: start with
// CrcStart, end with CrcEnd.
constexpr std::uint32_t CrcStart = 0xFFFFFFFFu;
// Feeding a chunk in pieces gives the same value as feeding it whole, provided the pieces come in
// order and each result is passed on as the next crc.
std::uint32_t CrcOver(std::uint32_t crc, const std::uint8_t* bytes, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = CrcTable();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  return crc;
}
std::uint32_t CrcEnd(std::uint32_t crc) { return crc ^ 0xFFFFFFFFu; }

std::uint32_t Crc(const std::uint8_t* bytes, std::size_t size) { return CrcEnd(CrcOver(CrcStart, bytes, size)); }

void BigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

// The type must point to four characters; data may be null when size is 0, as for IEND.
void WritePngChunk(std::ostream& out, const char* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> chunk;
  chunk.reserve(size + 12);
  BigEndian(chunk, static_cast<std::uint32_t>(size));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data, data + size);
  // The CRC leaves out the four length bytes and is computed before its own bytes are appended.
  BigEndian(chunk, Crc(chunk.data() + 4, chunk.size() - 4));
  out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

void WritePngText(std::ostream& out, const std::string& keyword, const std::string& text) {
  std::vector<std::uint8_t> data(keyword.begin(), keyword.end());
  // A zero byte parts keyword and text, and ReadPngTexts splits at the first one, so a keyword
  // must not contain it.
  data.push_back(0);
  data.insert(data.end(), text.begin(), text.end());
  WritePngChunk(out, "tEXt", data.data(), data.size());
}

std::string WithPngTexts(std::string_view file, const TPngTexts& texts) {
  // The 12 are the chunk's length, type and CRC, four bytes each; with the 13 of data the header
  // ends after 33 bytes.
  constexpr std::size_t HeaderEnd = 8 + 12 + 13;  // the signature and IHDR
  // The texts go after a header chunk of its 13 bytes: another length would
  // put them inside a chunk.
  constexpr std::string_view Header{"\0\0\0\x0dIHDR", 8};
  if (!file.starts_with(PngSignature) || file.size() < HeaderEnd || file.substr(8, 8) != Header) {
    throw EPngError("it is not a PNG file");
  }
  std::ostringstream out;
  out << file.substr(0, HeaderEnd);
  for (const auto& [keyword, text] : texts) WritePngText(out, keyword, text);
  out << file.substr(HeaderEnd);
  return std::move(out).str();
}

TPngTexts ReadPngTexts(TByteReader& in) {
  constexpr auto cutShort = "the PNG file is cut short";
  // A chunk other than a text is taken a piece at a time, for its CRC.
  constexpr std::size_t Piece = 1 << 16;
  std::vector<std::uint8_t> piece(Piece);
  TPngTexts texts;
  for (;;) {
    std::uint8_t head[8];
    if (!in.Read(head, sizeof head)) throw EPngError(cutShort);
    const std::uint32_t length = ReadBigEndian(head);
    const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
    // The pixels are never needed: stepped over, unread, however many.
    if (type == "IDAT") {
      // The 4 are the chunk's CRC. The sum is made in 64 bits, as a length of 0xFFFFFFFE would
      // wrap to 2 in 32.
      if (!in.Skip(std::uint64_t{length} + 4)) throw EPngError(cutShort);
      continue;
    }
    std::uint32_t crc = CrcOver(CrcStart, head + 4, 4);
    std::string text;
    if (type == "tEXt") {
      if (!in.Append(length, text)) throw EPngError(cutShort);
      crc = CrcOver(crc, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    } else {
      for (std::size_t left = length; left > 0;) {
        const std::size_t size = std::min(left, Piece);
        if (!in.Read(piece.data(), size)) throw EPngError(cutShort);
        crc = CrcOver(crc, piece.data(), size);
        left -= size;
      }
    }
    std::uint8_t written[4];
    if (!in.Read(written, sizeof written)) throw EPngError(cutShort);
    if (CrcEnd(crc) != ReadBigEndian(written)) throw EPngError("the PNG file is damaged (a chunk's checksum is wrong)");
    // A text is kept only after its checksum matched; one without a zero byte is dropped without
    // an error.
    if (type == "tEXt") {
      const std::size_t end = text.find('\0');
      if (end != std::string::npos) texts.emplace_back(text.substr(0, end), text.substr(end + 1));
    }
    // Tested last, so the CRC of IEND is checked too.
    if (type == "IEND") return texts;
  }
}

}  // namespace quarnel
