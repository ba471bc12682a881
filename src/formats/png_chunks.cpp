#include "formats/png_chunks.h"

#include <array>
#include <sstream>

namespace quarnel {

namespace {

std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t Crc(const std::uint8_t* bytes, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = CrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void BigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

void WritePngChunk(std::ostream& out, const char* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> chunk;
  chunk.reserve(size + 12);
  BigEndian(chunk, static_cast<std::uint32_t>(size));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data, data + size);
  BigEndian(chunk, Crc(chunk.data() + 4, chunk.size() - 4));
  out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
}

void WritePngText(std::ostream& out, const std::string& keyword, const std::string& text) {
  std::vector<std::uint8_t> data(keyword.begin(), keyword.end());
  data.push_back(0);
  data.insert(data.end(), text.begin(), text.end());
  WritePngChunk(out, "tEXt", data.data(), data.size());
}

std::string WithPngTexts(std::string_view file, const TPngTexts& texts) {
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

TPngTexts ReadPngTexts(std::string_view file) {
  if (!file.starts_with(PngSignature)) throw EPngError("it is neither a PNG nor a GIF file");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  TPngTexts texts;
  for (std::size_t at = PngSignature.size();;) {
    if (file.size() - at < 12) throw EPngError("the PNG file is cut short");
    const std::uint32_t length = ReadBigEndian(bytes + at);
    if (length > file.size() - at - 12) throw EPngError("the PNG file is cut short");
    const std::string_view type = file.substr(at + 4, 4);
    if (Crc(bytes + at + 4, length + 4) != ReadBigEndian(bytes + at + 8 + length)) {
      throw EPngError("the PNG file is damaged (a chunk's checksum is wrong)");
    }
    if (type == "tEXt") {
      const std::string_view data = file.substr(at + 8, length);
      const std::size_t end = data.find('\0');
      if (end != std::string_view::npos) texts.emplace_back(data.substr(0, end), data.substr(end + 1));
    }
    if (type == "IEND") return texts;
    at += 12 + length;
  }
}

}  // namespace quarnel
