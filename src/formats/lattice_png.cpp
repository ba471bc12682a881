/*
 * Encodes a picture as PNG in one pass over its rows. After the header, resolution and text
 * chunks, each row is filtered into a reused buffer and fed to the compressor, whose output a
 * callback regroups into IDAT chunks. Stream errors are not checked on the way; the state of the
 * stream at the end gives the result.
 */
#include "formats/lattice_png.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <vector>

#include "formats/deflate_stream.h"
#include "formats/png_chunks.h"

namespace quarnel {

namespace {

// 100 dots per inch, as dots per metre.
constexpr std::uint32_t DotsPerMeter = 3937;
// The compressed data goes out in IDAT chunks of up to this many bytes.
constexpr std::size_t ChunkData = 1 << 16;

// PNG stores its numbers high byte first: 3937 becomes 00 00 0F 61.
void BigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

bool WriteLatticePng(const TLatticePicture& picture, std::ostream& out, const TPngTexts& texts) {
  out.write(PngSignature.data(), static_cast<std::streamsize>(PngSignature.size()));
  std::vector<std::uint8_t> header;
  BigEndian(header, static_cast<std::uint32_t>(picture.Width()));
  BigEndian(header, static_cast<std::uint32_t>(picture.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
  WritePngChunk(out, "IHDR", header.data(), header.size());
  std::vector<std::uint8_t> resolution;
  BigEndian(resolution, DotsPerMeter);
  BigEndian(resolution, DotsPerMeter);
  resolution.push_back(1);  // per metre
  WritePngChunk(out, "pHYs", resolution.data(), resolution.size());
  for (const auto& [keyword, text] : texts) WritePngText(out, keyword, text);

  std::vector<std::uint8_t> pending;
  // The compressor may hand over any number of bytes, so full chunks are cut from the front and
  // the rest waits: 150000 pending bytes give two chunks and leave 18928.
  TDeflateStream deflate([&](const std::uint8_t* bytes, std::size_t count) {
    pending.insert(pending.end(), bytes, bytes + count);
    std::size_t start = 0;
    for (; pending.size() - start >= ChunkData; start += ChunkData) WritePngChunk(out, "IDAT", &pending[start], ChunkData);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(start));
  });
  const auto width = static_cast<std::size_t>(picture.Width());
  std::vector<std::uint8_t> above(width * 3), row(1 + width * 3);
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    const std::uint32_t* pixels = picture.Pixels() + static_cast<std::size_t>(y) * width;
    row[0] = y == 0 ? 0 : 2;  // none, then up
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(pixels[x] >> 16), static_cast<std::uint8_t>(pixels[x] >> 8),
                                   static_cast<std::uint8_t>(pixels[x])};
      for (std::size_t c = 0; c < 3; ++c) {
        // The difference wraps modulo 256, which a reader undoes by adding: 10 below 250 is stored
        // as 16, and 16 + 250 gives 10 again. The row above starts as zeros, so the first row
        // comes out unchanged, as filter type 0 demands.
        row[1 + 3 * x + c] = static_cast<std::uint8_t>(rgb[c] - above[3 * x + c]);
        above[3 * x + c] = rgb[c];
      }
    }
    deflate.Add(row.data(), row.size());
  }
  // Finish can still add to pending, so the last, shorter chunk is written after it.
  deflate.Finish();
  if (!pending.empty()) WritePngChunk(out, "IDAT", pending.data(), pending.size());
  WritePngChunk(out, "IEND", nullptr, 0);
  return static_cast<bool>(out);
}

std::string LatticePng(const TLatticePicture& picture, const TPngTexts& texts) {
  std::ostringstream out;
  WriteLatticePng(picture, out, texts);
  return std::move(out).str();
}

}  // namespace quarnel
