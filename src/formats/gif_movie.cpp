#include "formats/gif_movie.h"

#include <algorithm>
#include <cmath>

#include "formats/gif_blocks.h"

namespace quarnel {

namespace {

// Palette indices are 8 bits: codes 0..255 are the pixels themselves.
constexpr int PixelBits = 8;
constexpr std::uint32_t ClearCode = 1u << PixelBits;
constexpr std::uint32_t EndCode = ClearCode + 1;
constexpr std::uint32_t FirstStringCode = EndCode + 1;
// The coder starts afresh when the next code would be this one, so codes
// stay below 4096 (12 bits), as giflib's does: 4095 is never given.
constexpr std::uint32_t TableFull = 4095;
// A table entry holds a string's key above its code.
constexpr int CodeField = 12;
constexpr std::uint32_t NoString = 0xFFFFFFFFu;
// Handed to the sink in pieces of about this many bytes.
constexpr std::size_t OutPiece = 1 << 16;

// Global colour table of 2^8 entries, 8 bits of colour resolution.
constexpr std::uint8_t ScreenPacked = gif::ColourTableFlag | (PixelBits - 1) << 4 | (PixelBits - 1);
// The frame stays when the next comes (disposal 1), no transparent colour.
constexpr std::uint8_t ControlPacked = 1 << 2;
constexpr std::uint8_t NoTransparentIndex = 0xFF;

}  // namespace

TGifMovie::TGifMovie(TSink sink, int width, int height, int framesPerSecond)
    : FSink(std::move(sink)),
      FWidth(width),
      FHeight(height),
      FDelay(std::max(1, static_cast<int>(std::lround(100.0 / std::max(framesPerSecond, 1))))) {}

void TGifMovie::Start() {
  FStarted = true;
  FBytes.insert(FBytes.end(), gif::Signature89.begin(), gif::Signature89.end());  // 89a, for the frames' delays
  PutWord(FWidth);
  PutWord(FHeight);
  Put({ScreenPacked, 0, 0});  // background 0, no aspect ratio
  for (int gray = 0; gray < 256; ++gray) {
    const auto value = static_cast<std::uint8_t>(gray);
    Put({value, value, value});
  }
}

bool TGifMovie::AddFrame(const TLatticePicture& picture) {
  if (FFailed || FFinished || picture.Width() != FWidth || picture.Height() != FHeight) return false;
  if (!FStarted) Start();
  Put({gif::ExtensionIntroducer, gif::GraphicControlLabel, 4, ControlPacked, static_cast<std::uint8_t>(FDelay),
       static_cast<std::uint8_t>(FDelay >> 8), NoTransparentIndex, 0});
  Put({gif::ImageSeparator});
  PutWord(0);
  PutWord(0);
  PutWord(FWidth);
  PutWord(FHeight);
  Put({0, PixelBits});  // no table of its own, not interlaced; the codes' pixel size

  // LZW: the longest known string goes out as its code, and that string
  // with the next pixel becomes a new one. The picture is gray: the low
  // byte of each pixel is its palette index.
  StartCodes();
  Code(ClearCode);
  const std::uint32_t* pixels = picture.Pixels();
  const std::size_t count = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight);
  std::uint32_t current = pixels[0] & 0xFF;
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t pixel = pixels[i] & 0xFF;
    const std::uint32_t key = current << 8 | pixel;
    if (const int known = FindString(key); known >= 0) {
      current = static_cast<std::uint32_t>(known);
      continue;
    }
    Code(current);
    current = pixel;
    if (FNextCode >= TableFull) {
      Code(ClearCode);
      StartCodes();
    } else {
      AddString(key, FNextCode++);
    }
    if (FBytes.size() >= OutPiece) Flush();
  }
  Code(current);
  Code(EndCode);
  EndCodes();
  Flush();
  return !FFailed;
}

bool TGifMovie::Finish(const std::string& comment) {
  if (!FStarted || FFinished) return false;  // a GIF needs a frame
  FFinished = true;
  if (!comment.empty()) {
    Put({gif::ExtensionIntroducer, gif::CommentLabel});
    PutSubBlocks(comment);
  }
  Put({gif::Trailer});
  Flush();
  return !FFailed;
}

void TGifMovie::Put(std::initializer_list<std::uint8_t> bytes) { FBytes.insert(FBytes.end(), bytes); }

void TGifMovie::PutWord(int value) {
  Put({static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

// Blocks of at most 255 bytes, each after its length, and an empty one.
void TGifMovie::PutSubBlocks(const std::string& data) {
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(data.size() - at, 255);
    Put({static_cast<std::uint8_t>(length)});
    FBytes.insert(FBytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                  data.begin() + static_cast<std::ptrdiff_t>(at + length));
  }
  Put({0});
}

// After a failure the sink is not asked again.
void TGifMovie::Flush() {
  if (!FFailed && !FBytes.empty() && !FSink(FBytes.data(), FBytes.size())) FFailed = true;
  FBytes.clear();
}

// A new table of strings, after a clear code or before the first.
void TGifMovie::StartCodes() {
  FStrings.fill(NoString);
  FNextCode = FirstStringCode;
  FCodeBits = PixelBits + 1;
  FWidthLimit = 1u << FCodeBits;
}

// Codes go out least significant bit first. A code is as wide as the
// largest code given so far needs: the width grows once the next code
// would not fit, after the code that goes out then.
void TGifMovie::Code(std::uint32_t code) {
  FBitBuffer |= static_cast<std::uint64_t>(code) << FBitCount;
  FBitCount += FCodeBits;
  for (; FBitCount >= 8; FBitCount -= 8) {
    CodeByte(static_cast<std::uint8_t>(FBitBuffer));
    FBitBuffer >>= 8;
  }
  if (FNextCode >= FWidthLimit) FWidthLimit = 1u << ++FCodeBits;
}

// The codes' bytes in sub-blocks of up to 255.
void TGifMovie::CodeByte(std::uint8_t byte) {
  if (FBlock[0] == 255) {
    FBytes.insert(FBytes.end(), FBlock.begin(), FBlock.end());
    FBlock[0] = 0;
  }
  FBlock[++FBlock[0]] = byte;
}

// The last bits padded to a byte, the last sub-block and the empty one.
void TGifMovie::EndCodes() {
  if (FBitCount > 0) CodeByte(static_cast<std::uint8_t>(FBitBuffer));
  FBitBuffer = 0;
  FBitCount = 0;
  if (FBlock[0] != 0) FBytes.insert(FBytes.end(), FBlock.begin(), FBlock.begin() + 1 + FBlock[0]);
  FBlock[0] = 0;
  Put({0});
}

// The table's slot of a string: the top bits of a multiplicative hash.
std::size_t TGifMovie::Slot(std::uint32_t key) { return (key * 2654435761u) >> (32 - StringSlotBits); }

int TGifMovie::FindString(std::uint32_t key) const {
  for (std::size_t slot = Slot(key);; slot = (slot + 1) % FStrings.size()) {
    const std::uint32_t entry = FStrings[slot];
    if (entry == NoString) return -1;
    if (entry >> CodeField == key) return static_cast<int>(entry & ((1u << CodeField) - 1));
  }
}

void TGifMovie::AddString(std::uint32_t key, std::uint32_t code) {
  std::size_t slot = Slot(key);
  while (FStrings[slot] != NoString) slot = (slot + 1) % FStrings.size();
  FStrings[slot] = key << CodeField | code;
}

}  // namespace quarnel
