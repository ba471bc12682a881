#pragma once
// The lattice picture's frames as one animated GIF: a palette of all 256
// grays, so the picture's grays come through unchanged, and no loop, so the
// movie plays once. Written here rather than by a library so that the
// window, quarnel-batch and the page's WebAssembly write the same bytes; they
// are the bytes giflib 5.2 wrote for these movies (its LZW coder's choices
// included), so movies made before stay the same.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/lattice_picture.h"

namespace quarnel {

// What a movie plays at unless told otherwise, frames a second.
constexpr int DefaultFramesPerSecond = 25;
// A GIF counts a frame's time in hundredths of a second.
constexpr int MaxFramesPerSecond = 100;

class TGifMovie {
 public:
  // Receives the file's bytes in order; false when they cannot be written.
  using TSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

  // Frames of width × height pixels, shown framesPerSecond a second (the
  // GIF counts in hundredths of a second: 100 / framesPerSecond, rounded, at
  // least 1). Nothing is written before the first frame.
  TGifMovie(TSink sink, int width, int height, int framesPerSecond);
  TGifMovie(const TGifMovie&) = delete;
  TGifMovie& operator=(const TGifMovie&) = delete;

  // A picture of the movie's size. False when it could not be written.
  bool AddFrame(const TLatticePicture& picture);
  // Ends the file, with a comment (text without NUL) when one is given.
  // False when anything could not be written, or no frame was.
  bool Finish(const std::string& comment = {});

  // Hundredths of a second each frame stands.
  int Delay() const { return FDelay; }

 private:
  void Start();
  void Put(std::initializer_list<std::uint8_t> bytes);
  void PutWord(int value);
  void PutSubBlocks(const std::string& data);
  void Flush();
  // The LZW coder of one frame's pixels.
  void StartCodes();
  void Code(std::uint32_t code);
  void CodeByte(std::uint8_t byte);
  void EndCodes();
  static std::size_t Slot(std::uint32_t key);
  int FindString(std::uint32_t key) const;
  void AddString(std::uint32_t key, std::uint32_t code);

  TSink FSink;
  int FWidth;
  int FHeight;
  int FDelay;
  bool FStarted = false;
  bool FFinished = false;
  bool FFailed = false;
  std::vector<std::uint8_t> FBytes;  // not yet handed to the sink

  // The strings the coder knows, as (prefix code << 8 | pixel) << 12 | code
  // in an open-addressed table; the codes it gives next and their width;
  // the bits not yet out; the sub-block being filled.
  static constexpr int StringSlotBits = 13;  // room for the 4096 codes twice over
  std::array<std::uint32_t, std::size_t{1} << StringSlotBits> FStrings{};
  std::uint32_t FNextCode = 0;
  int FCodeBits = 0;
  std::uint32_t FWidthLimit = 0;  // 1 << FCodeBits
  std::uint64_t FBitBuffer = 0;
  int FBitCount = 0;
  std::array<std::uint8_t, 256> FBlock{};  // its length, then its bytes
};

}  // namespace quarnel
