#pragma once
// A movie recorded from a running session, as the window, the page and
// quarnel-batch --movie record it: the lattice picture of every step that is
// a multiple of the interval, the picture of a set-up (step 0) among them,
// in one GIF, so that their files are equal for the same seed, texts and
// steps. Also the questions and messages of a recording.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/gif_movie.h"
#include "model/session.h"

namespace quarnel {

// Whether the picture at this step is a frame of a movie (or a picture of
// quarnel-batch --frames) taken every so many steps.
constexpr bool TakesFrame(std::int32_t step, std::int32_t every) { return step % every == 0; }

// What a dialog asks for the steps from one frame of a movie to the next,
// and the answer it offers.
std::string EveryPrompt();
inline constexpr std::int32_t DefaultEvery = 5;

// The record command's text while it would stop a recording.
inline constexpr std::string_view StopRecordingText = "Stop recording";

// The status line's note, for a moment, once a recording has been written.
std::string MovieWrittenText(std::string_view name, std::int32_t frames);

// A recording without a frame; where: the file it would have been, or
// empty where none was named yet.
std::string NoMovieText(std::string_view where, std::int32_t every);

class TMovieRecorder {
 public:
  // The file's bytes go to sink as they come, from the first frame on.
  TMovieRecorder(std::int32_t every, TGifMovie::TSink sink, int framesPerSecond = DefaultFramesPerSecond);

  // The session after a set-up or a step: a frame where it has a picture
  // and its step is one. The run to the last frame is the movie's comment.
  void Record(const TSession& session);
  // The session where a stop rule ended the run: its last frame, also
  // between two multiples of the interval.
  void RecordStop(const TSession& session);
  // Ends the movie; false when a byte could not be written. Throws
  // std::runtime_error with NoMovieText(where, …) when it took no frame.
  bool Finish(std::string_view where);

  std::int32_t Every() const { return FEvery; }
  std::int32_t Frames() const { return FFrames; }

 private:
  void AddFrame(const TSession& session);

  std::int32_t FEvery;
  TGifMovie::TSink FSink;
  int FFramesPerSecond;
  std::optional<TGifMovie> FMovie;  // made with the first frame, which gives its size
  std::int32_t FFrames = 0;
  std::string FRun;
};

}  // namespace quarnel
