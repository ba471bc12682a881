#pragma once
// A movie recorded from the window into a file, by the front layer's
// recorder (front/movie_recorder.h), so that it equals quarnel-batch
// --movie's for the same seed, texts and steps. The file takes the place of
// the old one only when the recording ends.
#include <QString>

#include <cstdint>

#include "front/movie_recorder.h"
#include "ui/window_file.h"

namespace quarnel {

class TMovieRecording {
 public:
  // Opens the file; throws std::runtime_error "Cannot write …" when it
  // cannot be.
  TMovieRecording(const QString& path, std::int32_t every);

  // The session after a set-up or a step.
  void Record(const TSession& session) { FRecorder.Record(session); }
  // Ends the movie and puts the file in place; throws as the constructor,
  // or the recorder's "No movie written …".
  void Finish();
  QString FileName() const { return FFile.FileName(); }
  std::int32_t Frames() const { return FRecorder.Frames(); }

 private:
  TWindowFile FFile;
  TMovieRecorder FRecorder;
};

}  // namespace quarnel
