/*
 * Encodes the kept lattice pictures into one animated GIF, frame by frame, in a file that goes
 * into place only in Finish.
 */
#include "ui/movie_recording.h"

#include <stdexcept>
#include <utility>

#include "front/file_offers.h"

namespace quarnel {

TMovieRecording::TMovieRecording(const QString& path, std::int32_t every) : FFile(path), FEvery(every) {}

void TMovieRecording::Record(const TLatticePicture& picture, std::int32_t step, std::string run) {
  if (step % FEvery != 0) return;
  // The encoder waits for the first kept picture, which gives it the frame size.
  if (!FMovie) {
    FMovie.emplace(
        [this](const unsigned char* bytes, std::size_t size) {
          return FFile.Write(reinterpret_cast<const char*>(bytes), size);
        },
        picture.Width(), picture.Height(), DefaultFramesPerSecond);
  }
  FMovie->AddFrame(picture);
  FRun = std::move(run);
  ++FFrames;
}

void TMovieRecording::Finish() {
  // With an interval of 5, steps 1 to 4 alone leave no encoder, so the file is dropped.
  if (!FMovie) {
    FFile.Cancel();
    throw std::runtime_error(NoMovieText(FFile.FileName().toStdString(), FEvery));
  }
  FFile.Commit(FMovie->Finish(FRun));
}

}  // namespace quarnel
