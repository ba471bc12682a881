#include "batch/frame_outputs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "batch/batch_outputs.h"
#include "batch/frame_names.h"
#include "formats/lattice_png.h"
#include "front/movie_recorder.h"
#include "front/picture_run.h"

namespace quarnel::batch {

namespace {

std::string FramePath(const std::string& folder, std::int32_t step) {
  return (std::filesystem::path(folder) / FrameFileName(step)).string();
}

// Frames are never written to a folder made for them: a mistyped name
// would otherwise scatter files where nobody looks.
void CheckFolder(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) throw EOutputError(folder, std::strerror(errno));
  if (!S_ISDIR(status.st_mode)) throw EOutputError(folder, std::strerror(ENOTDIR));
}

}  // namespace

TFrameOutputs::TFrameOutputs(const TBatchOptions& options, std::ostream& standardOutput)
    : FStandardOutput(standardOutput),
      FFolder(options.Path(TOutput::Frames)),
      FEvery(options.Every.value_or(1)) {
  if (!FFolder.empty()) {
    CheckFolder(FFolder);
    FFirstFrame.emplace(FramePath(FFolder, 0), FStandardOutput);
  }
  if (const std::string& movie = options.Path(TOutput::Movie); !movie.empty()) {
    FMovieFile.emplace(movie, FStandardOutput);
    // The sink's failure stays in the stream, where the file's Finish finds
    // its reason.
    FMovie.emplace(
        FEvery,
        [this](const unsigned char* bytes, std::size_t size) {
          return static_cast<bool>(
              FMovieFile->Stream().write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size)));
        },
        options.FramesPerSecond.value_or(DefaultFramesPerSecond));
  }
}

void TFrameOutputs::Record(const TSession& session) {
  if (FMovie) FMovie->Record(session);
  if (TakesFrame(session.Simulation().StepCount, FEvery) && !FFolder.empty() && FFramesError.empty()) {
    WriteFrame(session);
  }
}

void TFrameOutputs::RecordStop(const TSession& session) {
  if (FMovie) FMovie->RecordStop(session);
  if (!TakesFrame(session.Simulation().StepCount, FEvery) && !FFolder.empty() && FFramesError.empty()) {
    WriteFrame(session);
  }
}

// Each frame holds the run to its step, as a picture of --png does.
void TFrameOutputs::WriteFrame(const TSession& session) {
  const std::string path = FramePath(FFolder, session.Simulation().StepCount);
  try {
    std::optional<TOutputFile> later;
    TOutputFile& file = FFirstFrame ? *FFirstFrame : later.emplace(path, FStandardOutput);
    FinishEncoded(file, path, "PNG",
                  WriteLatticePng(*session.Simulation().Picture(), file.Stream(), PictureRunTexts(session)));
    file.Publish();
  } catch (const EOutputError& error) {
    FFramesError = error.what();
  }
  FFirstFrame.reset();
}

}  // namespace quarnel::batch
