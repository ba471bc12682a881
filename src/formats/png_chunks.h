#pragma once
// The chunks of a PNG file: writing one, and reading the texts (tEXt) of a
// file, so that a picture can carry the run that made it.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/byte_source.h"

namespace quarnel {

// Keyword and text of each tEXt chunk, in Latin-1 (the texts here are ASCII).
using TPngTexts = std::vector<std::pair<std::string, std::string>>;

// A file that is no PNG, or a damaged one.
class EPngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view PngSignature{"\x89PNG\r\n\x1A\n", 8};

// A chunk: its length, type, data and the CRC of type and data.
void WritePngChunk(std::ostream& out, const char* type, const std::uint8_t* data, std::size_t size);
void WritePngText(std::ostream& out, const std::string& keyword, const std::string& text);

// The file with tEXt chunks of the texts after its header chunk: what
// another encoder made, given the texts this program's pictures carry.
// Throws EPngError for a file that does not start as a PNG does.
std::string WithPngTexts(std::string_view file, const TPngTexts& texts);

// The tEXt chunks of a file whose signature has been taken, after walking
// its chunks up to IEND: every chunk's length is checked, and the CRC of
// each but the image data (IDAT), which is stepped over unread. Throws
// EPngError.
TPngTexts ReadPngTexts(TByteReader& in);

}  // namespace quarnel
