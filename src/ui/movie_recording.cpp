/*
 * Streams the recorder's bytes into the window's file and commits it at the end.
 */
#include "ui/movie_recording.h"

namespace quarnel {

TMovieRecording::TMovieRecording(const QString& path, std::int32_t every)
    : FFile(path), FRecorder(every, [this](const unsigned char* bytes, std::size_t size) {
        return FFile.Write(reinterpret_cast<const char*>(bytes), size);
      }) {}

void TMovieRecording::Finish() {
  bool written = false;
  try {
    written = FRecorder.Finish(FFile.FileName().toStdString());
  } catch (...) {
    // An error while finishing cancels the file before it reaches the caller.
    FFile.Cancel();
    throw;
  }
  FFile.Commit(written);
}

}  // namespace quarnel
