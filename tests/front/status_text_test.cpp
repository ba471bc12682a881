/*
 * Checks the status line built from a TStatus and a session. The status says what the run is
 * doing, the session adds the seed and the solid cells, and before the set-up only the first part
 * appears. Each status below is a copy of an earlier one with a few members changed, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "front/status_text.h"
#include "small_run.h"

namespace quarnel {
namespace {

TEST(StatusText, SaysWhatTheRunDoesThenTheSeedTheSolidCellsAndTheCell) {
  TSession session(SmallRun(9, 7, 5));
  TStatus status;
  EXPECT_EQ(StatusText(status, session), "stopped");  // no lattice yet
  session.SetUp();
  struct TCase {
    TStatus Status;
    std::string Text;
  };
  TStatus running;
  running.Running = true;
  running.Pace = 0;
  running.Recording = true;
  TStatus failed;
  failed.Failure = TFailure{"Floating point overflow", 12, std::nullopt};
  TStatus slow = running;
  slow.Pace = 1;
  slow.Recording = false;
  slow.Reached = 43;
  TStatus kept = slow;
  // 199 of 200 steps per second is near enough to go unmentioned, while 43 is reported.
  kept.Reached = 199;
  TStatus held = running;
  held.Recording = false;
  held.HeldBy = TField::Iterations;
  TStatus longStep = held;
  // HeldBy is still set from the copy, yet the line tells of the long step: its progress comes
  // before the waiting.
  longStep.LongStep = std::pair{3, 40};
  longStep.Pointer = std::pair{17, 13};  // cell 4, 3
  const TCase cases[] = {
      {running, "running at full speed, recording  ·  seed 5  ·  1 solid"},
      {failed, "stopped: Floating point overflow in step 12  ·  seed 5  ·  1 solid"},
      {slow, "running at 200 steps per second, reaching 43 steps per second  ·  seed 5  ·  1 solid"},
      {kept, "running at 200 steps per second  ·  seed 5  ·  1 solid"},
      {held, "waiting for \"iteration steps\" to convert  ·  seed 5  ·  1 solid"},
  };
  for (const TCase& c : cases) EXPECT_EQ(StatusText(c.Status, session), c.Text);
  const std::string text = StatusText(longStep, session);
  // Only the beginning is compared; the part about the cell under the pointer follows it.
  EXPECT_EQ(text.find("step 1: sub-step 3 of 40 (start / stop takes it back)  ·  seed 5  ·  1 solid  ·  "), 0u)
      << text;
}

}  // namespace
}  // namespace quarnel
