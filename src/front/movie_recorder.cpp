/*
 * Turns the states of a running session into the frames of one GIF. Record and RecordStop use
 * opposite tests of TakesFrame, so a step shown to both gives one frame, not two. Both lead to
 * AddFrame, which makes the movie at the first picture; Finish ends it with the run kept from the
 * last frame.
 */
#include "front/movie_recorder.h"

#include <stdexcept>
#include <utility>

#include "front/option_values.h"
#include "front/picture_run.h"

namespace quarnel {

std::string EveryPrompt() {
  return "A frame every how many steps (quarnel-batch " + std::string(EveryOption.Name) + "):";
}

std::string MovieWrittenText(std::string_view name, std::int32_t frames) {
  return "movie " + std::string(name) + " written, " + std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

std::string NoMovieText(std::string_view where, std::int32_t every) {
  return "No movie written" + (where.empty() ? std::string() : " to " + std::string(where)) +
         ": no step of the recording was a multiple of " + std::to_string(every);
}

TMovieRecorder::TMovieRecorder(std::int32_t every, TGifMovie::TSink sink, int framesPerSecond)
    : FEvery(every), FSink(std::move(sink)), FFramesPerSecond(framesPerSecond) {}

void TMovieRecorder::Record(const TSession& session) {
  if (TakesFrame(session.Simulation().StepCount, FEvery)) AddFrame(session);
}

void TMovieRecorder::RecordStop(const TSession& session) {
  // With an interval of 5, a stop at step 12 adds frame 12 after 0, 5 and 10; a stop at step 10
  // adds none here.
  if (!TakesFrame(session.Simulation().StepCount, FEvery)) AddFrame(session);
}

void TMovieRecorder::AddFrame(const TSession& session) {
  const TLatticePicture* picture = session.Simulation().Picture();
  if (picture == nullptr) return;
  if (!FMovie) FMovie.emplace(FSink, picture->Width(), picture->Height(), FFramesPerSecond);
  FMovie->AddFrame(*picture);
  FRun = PictureRunComment(session);
  ++FFrames;
}

bool TMovieRecorder::Finish(std::string_view where) {
  if (!FMovie) throw std::runtime_error(NoMovieText(where, FEvery));
  return FMovie->Finish(FRun);
}

}  // namespace quarnel
