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
#include "front/movie_recorder.h"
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
  // The state a stop rule ended the run at, where Record took no frame of it.
  void RecordStop(const TSession& session);

  // "cannot write ..." of the first frame file that failed; empty while
  // none has.
  const std::string& FramesError() const { return FFramesError; }

  // The movie's file, empty without --movie; it is complete once
  // FinishMovie has ended the GIF (false when the GIF could not be written,
  // or had no frame).
  std::optional<TOutputFile>& MovieFile() { return FMovieFile; }
  bool FinishMovie() { return FMovie && FMovie->Frames() > 0 && FMovie->Finish({}); }

 private:
  void WriteFrame(const TSession& session);

  std::ostream& FStandardOutput;
  std::string FFolder;  // empty without --frames
  std::int32_t FEvery;
  std::optional<TOutputFile> FFirstFrame;
  std::string FFramesError;
  std::optional<TOutputFile> FMovieFile;
  std::optional<TMovieRecorder> FMovie;
};

}  // namespace quarnel::batch
