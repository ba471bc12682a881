/*
 * Checks how TErrorReporter turns exceptions into message boxes and when it refuses to run steps.
 * The tests pass it a callback that records each text or calls back into the reporter, and a flag
 * telling whether a box is finished when that callback returns. With false, the box counts as open
 * until BoxClosed is called.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "front/error_reporter.h"

namespace quarnel {
namespace {

using TBoxes = std::vector<std::string>;

// The five failures give three boxes: the first "bad", the first "worse", and "worse" again once
// the empty step has completed and cleared the remembered message. The reporter adds the final
// period.
TEST(ErrorReporter, ARepeatedStepFailureStaysSilentUntilAStepCompletes) {
  TBoxes boxes;
  TErrorReporter reporter([&boxes](const std::string& text) { boxes.push_back(text); }, true);
  const auto fail = [](const char* message) { return [message] { throw std::runtime_error(message); }; };
  reporter.RunStep(fail("bad"));
  reporter.RunStep(fail("bad"));
  reporter.RunStep(fail("worse"));
  reporter.RunStep(fail("worse"));
  reporter.RunStep([] {});
  reporter.RunStep(fail("worse"));
  EXPECT_EQ(boxes, (TBoxes{"bad.", "worse.", "worse."}));
}

TEST(ErrorReporter, AFailingAllocationShowsOutOfMemory) {
  TBoxes boxes;
  TErrorReporter reporter([&boxes](const std::string& text) { boxes.push_back(text); }, true);
  // The text of bad_alloc's what() depends on the standard library, so the expected box has a
  // fixed message instead.
  const auto exhausted = [] { throw std::bad_alloc(); };
  EXPECT_FALSE(reporter.Run(exhausted));
  reporter.RunStep(exhausted);  // the message of the last box: silent
  reporter.RunStep([] {});
  reporter.RunStep(exhausted);
  EXPECT_EQ(boxes, (TBoxes{"Out of memory.", "Out of memory."}));
}

TEST(ErrorReporter, NoStepRunsWhileAModalBoxIsOpen) {
  int steps = 0;
  TErrorReporter* self = nullptr;
  // The callback runs while its box is showing and tries a step from inside it, as a timer could
  // during a modal dialog. It goes through self because the reporter is still being constructed
  // here; self must be set before the first failure.
  TErrorReporter reporter([&](const std::string&) { self->RunStep([&steps] { ++steps; }); }, true);
  self = &reporter;
  reporter.Run([] { throw std::runtime_error("stop"); });
  EXPECT_EQ(steps, 0);
  reporter.RunStep([&steps] { ++steps; });
  EXPECT_EQ(steps, 1);
}

// The page's boxes stay open after they are shown, until the user closes
// them; so do its other dialogs.
TEST(ErrorReporter, ABoxThatStaysOpenHoldsStepsAndBoxesBackUntilItCloses) {
  TBoxes boxes;
  int steps = 0;
  TErrorReporter reporter([&boxes](const std::string& text) { boxes.push_back(text); }, false);
  reporter.Report("first");
  EXPECT_TRUE(reporter.BoxOpen());
  reporter.Report("second");
  EXPECT_EQ(reporter.RunStep([&steps] { ++steps; }), TErrorReporter::TStepOutcome::NotRun);
  reporter.BoxClosed();
  EXPECT_EQ(reporter.RunStep([&steps] { ++steps; }), TErrorReporter::TStepOutcome::Done);
  reporter.BoxOpened();
  EXPECT_EQ(reporter.RunStep([&steps] { ++steps; }), TErrorReporter::TStepOutcome::NotRun);
  EXPECT_EQ(steps, 1);
  // "second" was dropped, not queued: closing the first box does not bring it up.
  EXPECT_EQ(boxes, TBoxes{"first."});
}

}  // namespace
}  // namespace quarnel
