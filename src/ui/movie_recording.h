#pragma once
// A movie recorded from the window: the lattice picture of every step that
// is a multiple of the interval, in one animated GIF written by the same
// writer as quarnel-batch --movie, so that the two files are equal for the
// same seed, texts and steps. The file takes the place of the old one only
// when the recording ends.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "render/gif_movie.h"
#include "ui/window_file.h"

namespace quarnel {

class TMovieRecording {
 public:
  // Opens the file; throws std::runtime_error "Cannot write …" when it
  // cannot be.
  TMovieRecording(const QString& path, std::int32_t every);

  // The picture after a set-up or a step, and the run to it (the movie's
  // comment, from its last frame).
  void Record(const TLatticePicture& picture, std::int32_t step, std::string run);
  // Ends the movie and puts the file in place; throws as the constructor.
  void Finish();
  QString FileName() const { return FFile.FileName(); }
  std::int32_t Frames() const { return FFrames; }

 private:
  TWindowFile FFile;
  std::int32_t FEvery;
  std::optional<TGifMovie> FMovie;
  std::int32_t FFrames = 0;  // made with the first frame, which gives its size
  std::string FRun;
};

}  // namespace quarnel
