#pragma once
// The lattice picture's frames as one animated GIF: a palette of all 256
// grays, so the picture's grays come through unchanged, and no loop, so the
// movie plays once.
#include <cstddef>
#include <functional>
#include <string>

#include "model/lattice_picture.h"

struct GifFileType;

namespace quarnel {

// What a movie plays at unless told otherwise, frames a second.
constexpr int DefaultFramesPerSecond = 25;

class TGifMovie {
 public:
  // Receives the file's bytes in order; false when they cannot be written.
  using TSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

  // Frames of width × height pixels, shown framesPerSecond a second (the
  // GIF counts in hundredths of a second: 100 / framesPerSecond, rounded, at
  // least 1). Nothing is written before the first frame.
  TGifMovie(TSink sink, int width, int height, int framesPerSecond);
  ~TGifMovie();
  TGifMovie(const TGifMovie&) = delete;
  TGifMovie& operator=(const TGifMovie&) = delete;

  // A picture of the movie's size. False when it could not be written.
  bool AddFrame(const TLatticePicture& picture);
  // Ends the file, with a comment when one is given. False when anything
  // could not be written.
  bool Finish(const std::string& comment = {});

  // Hundredths of a second each frame stands.
  int Delay() const { return FDelay; }

 private:
  bool Start();

  TSink FSink;
  int FWidth;
  int FHeight;
  int FDelay;
  GifFileType* FGif = nullptr;
  bool FFailed = false;
};

}  // namespace quarnel
