/*
 * Encodes gray pictures through giflib, which hands its bytes to the sink by way of WriteToSink.
 * The first AddFrame opens the encoder and writes the header and palette; each frame then adds a
 * delay block, an image descriptor and its rows. A failed write sticks in FFailed, so later frames
 * are refused and Finish returns false.
 */
#include "render/gif_movie.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarnel {

namespace {

int WriteToSink(GifFileType* gif, const GifByteType* bytes, int size) {
  auto& sink = *static_cast<TGifMovie::TSink*>(gif->UserData);
  // giflib takes any count but size as a failed write.
  return sink(bytes, static_cast<std::size_t>(size)) ? size : 0;
}

}  // namespace

// 30 frames a second give 100 / 30 = 3.33, so 3; above 200 the quotient rounds to 0 and is raised
// to 1.
TGifMovie::TGifMovie(TSink sink, int width, int height, int framesPerSecond)
    : FSink(std::move(sink)),
      FWidth(width),
      FHeight(height),
      FDelay(std::max(1, static_cast<int>(std::lround(100.0 / std::max(framesPerSecond, 1))))) {}

TGifMovie::~TGifMovie() {
  // Closing can still write to the sink; FSink outlives this body.
  if (FGif != nullptr) EGifCloseFile(FGif, nullptr);
}

bool TGifMovie::Start() {
  int error = 0;
  FGif = EGifOpen(&FSink, WriteToSink, &error);
  if (FGif == nullptr) return false;
  EGifSetGifVersion(FGif, true);  // GIF89a, for the frames' delays
  std::vector<GifColorType> grays(256);
  for (int gray = 0; gray < 256; ++gray) {
    const auto value = static_cast<GifByteType>(gray);
    grays[static_cast<std::size_t>(gray)] = {value, value, value};
  }
  ColorMapObject* palette = GifMakeMapObject(256, grays.data());
  if (palette == nullptr) return false;
  // The encoder copies the palette, so ours is freed whether or not this succeeds.
  const int written = EGifPutScreenDesc(FGif, FWidth, FHeight, 8, 0, palette);
  GifFreeMapObject(palette);
  return written == GIF_OK;
}

bool TGifMovie::AddFrame(const TLatticePicture& picture) {
  if (FFailed || picture.Width() != FWidth || picture.Height() != FHeight) return false;
  if (FGif == nullptr && !Start()) {
    FFailed = true;
    return false;
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = FDelay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  bool written = EGifPutExtension(FGif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
                 EGifPutImageDesc(FGif, 0, 0, FWidth, FHeight, false, nullptr) == GIF_OK;
  // The picture is gray: the low byte of each pixel is its palette index.
  std::vector<GifPixelType> line(static_cast<std::size_t>(FWidth));
  for (int y = 0; written && y < FHeight; ++y) {
    for (int x = 0; x < FWidth; ++x) line[static_cast<std::size_t>(x)] = picture.Gray(x, y);
    written = EGifPutLine(FGif, line.data(), FWidth) == GIF_OK;
  }
  FFailed = !written;
  return written;
}

bool TGifMovie::Finish(const std::string& comment) {
  if (FGif == nullptr) return false;  // a GIF needs a frame
  // A failed comment does not return early: the encoder must still be closed.
  if (!comment.empty() && EGifPutComment(FGif, comment.c_str()) != GIF_OK) FFailed = true;
  int error = 0;
  const bool closed = EGifCloseFile(FGif, &error) == GIF_OK;
  FGif = nullptr;
  return closed && !FFailed;
}

}  // namespace quarnel
