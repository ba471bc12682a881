/*
 * Checks how a run is taken to a chosen step at full speed and then given back the pace it had.
 * TWayToStep neither keeps the time nor runs steps: Begin, StepDone and End return a pace to
 * switch to, or nothing when there is no change. TFrontEnd stands for the caller that obeys these
 * answers, and the cases feed it events written as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "front/run_pace.h"
#include "front/way_to_step.h"

namespace quarnel {
namespace {

// A front end that drives the way: its pace and whether its timer runs.
struct TFrontEnd {
  std::size_t Pace = StartPace;
  bool Running = false;
  std::int32_t Step = 0;
  TWayToStep Way;

  void Apply(const std::optional<std::size_t>& pace) {
    if (pace) Pace = *pace;
  }
  // "begin N", "step", "end", "pace N" (the user picks one on the way).
  void Do(const std::string& event) {
    if (event.starts_with("begin ")) {
      const std::optional<std::size_t> pace = Way.Begin(std::stoi(event.substr(6)), Step, Pace);
      Apply(pace);
      // No pace means that the step is reached or passed already, so a run that stands still is
      // not started.
      Running = Running || pace.has_value();
    } else if (event == "step") {
      ++Step;
      const std::optional<std::size_t> pace = Way.StepDone(Step);
      // A pace returned here says that the target is reached: the timer stops and the earlier pace
      // comes back. End below returns the pace too, but leaves the timer running.
      if (pace) Running = false;
      Apply(pace);
    } else if (event == "end") {
      Apply(Way.End());
    } else if (event.starts_with("pace ")) {
      Pace = std::stoul(event.substr(5));
    }
  }
};

TEST(WayToStep, GoesAtFullSpeedAndStopsAtItsStepAtThePaceTheRunHadBefore) {
  struct TCase {
    const char* Name;
    std::size_t Pace;     // before the way
    std::int32_t Step;    // where the run stands
    std::vector<std::string> Events;
    std::size_t PaceAfter;
    bool Running;
    bool OnTheWay;
  };
  // In the last case the second Begin is handed the full speed set by the first, yet pace 4 comes
  // back at step 3: the pace to return to is kept from the first Begin.
  const TCase cases[] = {
      {"a link's steps=3 at the start pace", StartPace, 0, {"begin 3", "step", "step", "step"}, StartPace, false, false},
      {"a picture opened at 60 per second", 2, 0, {"begin 2", "step", "step"}, 2, false, false},
      {"on its way", 4, 0, {"begin 3", "step"}, FullSpeedPace, true, true},
      {"at the step already: nothing to run", 1, 5, {"begin 5"}, 1, false, false},
      {"past the step", 1, 7, {"begin 5"}, 1, false, false},
      {"a click on the way", 4, 0, {"begin 9", "step", "end"}, 4, true, false},
      {"a click after the way changes nothing", 4, 0, {"begin 1", "step", "pace 2", "end"}, 2, false, false},
      {"a pace picked on the way gives way to the one before", 4, 0, {"begin 2", "pace 1", "step", "step"}, 4, false,
       false},
      {"a way replaced keeps the pace from before the first", 4, 0, {"begin 5", "begin 3", "step", "step", "step"}, 4,
       false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFrontEnd front;
    front.Pace = c.Pace;
    front.Step = c.Step;
    for (const std::string& event : c.Events) front.Do(event);
    EXPECT_EQ(front.Pace, c.PaceAfter);
    EXPECT_EQ(front.Running, c.Running);
    EXPECT_EQ(front.Way.OnTheWay(), c.OnTheWay);
  }
}

TEST(WayToStep, OnlyTheTargetEndsTheWayAmongTheSteps) {
  TWayToStep way;
  ASSERT_EQ(way.Begin(3, 0, 2), FullSpeedPace);
  EXPECT_EQ(way.StepDone(1), std::nullopt);
  EXPECT_EQ(way.StepDone(2), std::nullopt);
  EXPECT_EQ(way.StepDone(3), 2u);
  // Once there, a step or an end has no pace to give back.
  EXPECT_EQ(way.StepDone(4), std::nullopt);
  EXPECT_EQ(way.End(), std::nullopt);
}

}  // namespace
}  // namespace quarnel
