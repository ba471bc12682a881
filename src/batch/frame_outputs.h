#pragma once
// The lattice picture every few steps, for watching the crystal grow: a PNG
// file per frame in a folder, and one animated GIF. A frame's file is put
// in place as soon as it is complete; the movie, like the other outputs,
// when the run ends.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "batch/batch_options.h"
#include "files/output_file.h"
#include "formats/gif_movie.h"
#include "model/lattice_picture.h"
#include "model/session.h"

namespace quarnel::batch {

class TFrameOutputs {
 public:
  // Opens the movie and the first frame's file, so that a folder or a file
  // that cannot be written stops the run before it starts. Throws
  // EOutputError.
  TFrameOutputs(const TBatchOptions& options, std::ostream& standardOutput);
  TFrameOutputs(const TFrameOutputs&) = delete;
  TFrameOutputs& operator=(const TFrameOutputs&) = delete;

  // The picture after the set-up (step 0) or a step; a frame when the step
  // is a multiple of the options' Every. After a frame's file has failed,
  // the folder gets no more.
  void Record(const TSession& session);

  // "cannot write ..." of the first frame file that failed; empty while
  // none has.
  const std::string& FramesError() const { return FFramesError; }

  // The movie's file, empty without --movie; it is complete once
  // FinishMovie has ended the GIF (false when the GIF could not be written).
  std::optional<TOutputFile>& MovieFile() { return FMovieFile; }
  bool FinishMovie() { return FMovie && FMovie->Finish(FMovieRun); }

 private:
  void WriteFrame(const TSession& session);
  void AddToMovie(const TLatticePicture& picture);

  std::ostream& FStandardOutput;
  std::string FFolder;  // empty without --frames
  std::int32_t FEvery;
  int FFramesPerSecond;
  std::optional<TOutputFile> FFirstFrame;
  std::string FFramesError;
  std::optional<TOutputFile> FMovieFile;
  std::optional<TGifMovie> FMovie;  // made with the first frame, which gives its size
  std::string FMovieRun;  // the run to the last frame, the movie's comment
};

}  // namespace quarnel::batch
