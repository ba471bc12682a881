#pragma once
// The texts a picture file carries: a PNG's tEXt chunks, and a GIF's
// comments, which hold the same texts as "keyword: text" lines.
#include <string>
#include <string_view>

#include "formats/png_chunks.h"

namespace quarnel {

// The texts as a GIF comment: "keyword: text" a line each.
std::string TextsComment(const TPngTexts& texts);

// The texts of a PNG or GIF file, keyword and text, after walking its
// chunks or blocks to the end (ReadPngTexts says what a PNG's walk checks;
// a GIF's frames are stepped over); throws EPngError for a file that is
// neither, or is cut short or damaged. Only the texts are held.
TPngTexts PictureTexts(TByteSource& file);
TPngTexts PictureTexts(std::string_view file);

}  // namespace quarnel
