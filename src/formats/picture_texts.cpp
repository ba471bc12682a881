/*
 * Reads keyword and text pairs out of a picture file, choosing the format by its signature, and
 * formats such pairs as a GIF comment. A PNG goes on to ReadPngTexts; a GIF is walked block by
 * block, its comments gathered and then split into lines. Writing and reading share one separator,
 * so a change to it leaves the comments of existing files unreadable.
 */
#include "formats/picture_texts.h"

#include <cstdint>
#include <vector>

#include "formats/gif_blocks.h"

namespace quarnel {

namespace {

constexpr std::string_view CommentSeparator = ": ";

// The comments of a GIF file whose signature has been taken, after walking
// its blocks to the trailer; the rest of the blocks is stepped over.
std::vector<std::string> GifComments(TByteReader& in) {
  const auto need = [&](std::uint8_t* bytes, std::size_t count) {
    if (!in.Read(bytes, count)) throw EPngError("the GIF file is cut short");
  };
  const auto skip = [&](std::size_t count) {
    if (!in.Skip(count)) throw EPngError("the GIF file is cut short");
  };
  // The colour table a packed byte announces, if any.
  const auto skipTable = [&](std::uint8_t packed) {
    // The low three bits n stand for 2^(n+1) colours of 3 bytes: n = 7 gives 2 << 7 = 256 entries,
    // 768 bytes.
    if ((packed & gif::ColourTableFlag) != 0) skip(3 * (std::size_t{2} << (packed & 7)));
  };
  // Sub-blocks up to the empty one, their bytes joined into data if given.
  const auto subBlocks = [&](std::string* data) {
    for (;;) {
      std::uint8_t length = 0;
      need(&length, 1);
      if (length == 0) return;
      if (data == nullptr) {
        skip(length);
      } else if (!in.Append(length, *data)) {
        throw EPngError("the GIF file is cut short");
      }
    }
  };
  std::uint8_t screen[7];
  need(screen, sizeof screen);
  // The packed byte follows the screen's width and height, two bytes each.
  skipTable(screen[4]);
  std::vector<std::string> comments;
  for (;;) {
    std::uint8_t introducer = 0;
    need(&introducer, 1);
    switch (introducer) {
      case gif::Trailer:
        return comments;
      case gif::ExtensionIntroducer: {
        std::uint8_t label = 0;
        need(&label, 1);
        if (label == gif::CommentLabel) {
          // Each comment gets one string with its sub-blocks joined, so a line that runs across a
          // sub-block boundary is whole before it is split.
          subBlocks(&comments.emplace_back());
        } else {
          subBlocks(nullptr);
        }
        break;
      }
      case gif::ImageSeparator: {
        std::uint8_t descriptor[9];
        need(descriptor, sizeof descriptor);
        skipTable(descriptor[8]);
        skip(1);  // the LZW code size
        subBlocks(nullptr);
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

TPngTexts PictureTexts(TByteSource& file) {
  TByteReader in(file);
  std::uint8_t signature[PngSignature.size()];
  // This view is made before the bytes are read and shows them once Read has filled the array.
  const std::string_view start(reinterpret_cast<const char*>(signature), gif::Signature89.size());
  const auto neither = [] { return EPngError("it is neither a PNG nor a GIF file"); };
  // Only as much as a GIF signature is read at first. The remaining PNG bytes are taken once it is
  // clear that this is no GIF, because the GIF walk must start right after its signature.
  if (!in.Read(signature, gif::Signature89.size())) throw neither();
  if (start != gif::Signature87 && start != gif::Signature89) {
    if (!in.Read(signature + start.size(), PngSignature.size() - start.size()) ||
        std::string_view(reinterpret_cast<const char*>(signature), PngSignature.size()) != PngSignature) {
      throw neither();
    }
    return ReadPngTexts(in);
  }
  TPngTexts texts;
  for (const std::string& comment : GifComments(in)) {
    std::string_view lines = comment;
    while (!lines.empty()) {
      const std::size_t end = lines.find('\n');
      const std::string_view line = lines.substr(0, end);
      lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
      const std::size_t colon = line.find(CommentSeparator);
      // The first separator divides the line: "a: b: c" gives keyword "a" and text "b: c". A line
      // without one is left out.
      if (colon != std::string_view::npos) {
        texts.emplace_back(line.substr(0, colon), line.substr(colon + CommentSeparator.size()));
      }
    }
  }
  return texts;
}

TPngTexts PictureTexts(std::string_view file) {
  TMemorySource source(file);
  return PictureTexts(source);
}

}  // namespace quarnel
