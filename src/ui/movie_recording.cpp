#include "ui/movie_recording.h"

#include <stdexcept>

#include "front/file_offers.h"

namespace quarnel {

namespace {
[[noreturn]] void CannotWrite(const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, reason).toStdString());
}
}  // namespace

TMovieRecording::TMovieRecording(const QString& path, std::int32_t every) : FFile(path), FEvery(every) {
  if (!FFile.open(QIODevice::WriteOnly)) CannotWrite(path, FFile.errorString());
}

void TMovieRecording::Record(const TLatticePicture& picture, std::int32_t step) {
  if (step % FEvery != 0) return;
  if (!FMovie) {
    FMovie.emplace(
        [this](const unsigned char* bytes, std::size_t size) {
          const auto count = static_cast<qint64>(size);
          return FFile.write(reinterpret_cast<const char*>(bytes), count) == count;
        },
        picture.Width(), picture.Height(), DefaultFramesPerSecond);
  }
  FMovie->AddFrame(picture);
  ++FFrames;
}

void TMovieRecording::Finish() {
  if (!FMovie) {
    FFile.cancelWriting();
    throw std::runtime_error(NoMovieText(FFile.fileName().toStdString(), FEvery));
  }
  if (!FMovie->Finish()) {
    const QString reason = FFile.errorString();
    FFile.cancelWriting();
    CannotWrite(FFile.fileName(), reason.isEmpty() ? QStringLiteral("the encoder failed") : reason);
  }
  if (!FFile.commit()) CannotWrite(FFile.fileName(), FFile.errorString());
}

}  // namespace quarnel
