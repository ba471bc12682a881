// A recording takes the pictures of the steps that are multiples of its
// interval, the set-up's among them, into the GIF quarnel-batch --movie
// writes; one without a frame is no movie.
#include "front/movie_recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "front/picture_run.h"
#include "small_run.h"

namespace quarnel {
namespace {

using TBytes = std::vector<unsigned char>;

TGifMovie::TSink Into(TBytes& bytes) {
  return [&bytes](const unsigned char* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
}

TEST(MovieRecorder, TakesEveryStepThatIsAMultipleOfItsIntervalFromTheSetUpOn) {
  TSession session(SmallRun(9, 7, 31));
  session.SetUp();
  TBytes recorded, expected;
  TMovieRecorder recorder(3, Into(recorded));
  TGifMovie movie(Into(expected), 9 * CellPitch, 7 * CellPitch, DefaultFramesPerSecond);
  std::string lastRun;
  for (int step = 0; step <= 13; ++step) {
    if (step > 0) session.Step();
    recorder.Record(session);
    if (step % 3 == 0) {
      movie.AddFrame(*session.Simulation().Picture());
      lastRun = PictureRunComment(session);
    }
  }
  session.NewSetup();  // step 0 again: a frame
  recorder.Record(session);
  movie.AddFrame(*session.Simulation().Picture());
  EXPECT_EQ(recorder.Frames(), 6);
  ASSERT_TRUE(recorder.Finish("m.gif"));
  ASSERT_TRUE(movie.Finish(PictureRunComment(session)));
  EXPECT_NE(lastRun, PictureRunComment(session));  // the comment is the last frame's run
  EXPECT_EQ(recorded, expected);
}

TEST(MovieRecorder, ARecordingWithoutAFrameIsNoMovie) {
  TSession session(SmallRun(5, 5, 2));
  session.SetUp();
  session.Step();
  TBytes bytes;
  TMovieRecorder recorder(5, Into(bytes));
  for (int step = 1; step < 5; ++step, session.Step()) recorder.Record(session);
  EXPECT_EQ(recorder.Frames(), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"", "No movie written: no step of the recording was a multiple of 5"},
      {"m.gif", "No movie written to m.gif: no step of the recording was a multiple of 5"},
  };
  for (const auto& [where, message] : cases) {
    try {
      recorder.Finish(where);
      ADD_FAILURE() << "a movie without frames was finished";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace quarnel
