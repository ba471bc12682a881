#include "formats/picture_texts.h"

#include <cstdint>
#include <vector>

#include "formats/gif_blocks.h"

namespace quarnel {

namespace {

constexpr std::string_view CommentSeparator = ": ";

// The comments of a GIF file, after walking its blocks to the trailer.
std::vector<std::string> GifComments(std::string_view file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  std::size_t at = 6;
  const auto need = [&](std::size_t count) {
    if (file.size() - at < count) throw EPngError("the GIF file is cut short");
  };
  // The colour table a packed byte announces, if any.
  const auto skipTable = [&](std::uint8_t packed) {
    if ((packed & gif::ColourTableFlag) == 0) return;
    const std::size_t size = 3 * (std::size_t{2} << (packed & 7));
    need(size);
    at += size;
  };
  // Sub-blocks up to the empty one, their bytes joined.
  const auto subBlocks = [&] {
    std::string data;
    for (;;) {
      need(1);
      const std::size_t length = bytes[at++];
      if (length == 0) return data;
      need(length);
      data.append(file.substr(at, length));
      at += length;
    }
  };
  need(7);
  const std::uint8_t screen = bytes[at + 4];
  at += 7;
  skipTable(screen);
  std::vector<std::string> comments;
  for (;;) {
    need(1);
    switch (bytes[at++]) {
      case gif::Trailer:
        return comments;
      case gif::ExtensionIntroducer: {
        need(1);
        const std::uint8_t label = bytes[at++];
        std::string data = subBlocks();
        if (label == gif::CommentLabel) comments.push_back(std::move(data));
        break;
      }
      case gif::ImageSeparator: {
        need(10);
        const std::uint8_t packed = bytes[at + 8];
        at += 9;
        skipTable(packed);
        need(1);
        ++at;  // the LZW code size
        subBlocks();
        break;
      }
      default:
        throw EPngError("the GIF file is damaged");
    }
  }
}

}  // namespace

std::string TextsComment(const TPngTexts& texts) {
  std::string comment;
  for (const auto& [keyword, text] : texts) comment += keyword + std::string(CommentSeparator) + text + "\n";
  return comment;
}

TPngTexts PictureTexts(std::string_view file) {
  if (!file.starts_with(gif::Signature87) && !file.starts_with(gif::Signature89)) return ReadPngTexts(file);
  TPngTexts texts;
  for (const std::string& comment : GifComments(file)) {
    std::string_view lines = comment;
    while (!lines.empty()) {
      const std::size_t end = lines.find('\n');
      const std::string_view line = lines.substr(0, end);
      lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
      const std::size_t colon = line.find(CommentSeparator);
      if (colon != std::string_view::npos) {
        texts.emplace_back(line.substr(0, colon), line.substr(colon + CommentSeparator.size()));
      }
    }
  }
  return texts;
}

}  // namespace quarnel
