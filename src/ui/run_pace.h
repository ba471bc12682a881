#pragma once
// How often the timer asks for a step. The pace changes nothing but the
// timer's interval: the same steps run in the same order at any pace.
#include <array>
#include <string_view>

class QTimer;

namespace quarnel {

struct TPaceInfo {
  std::string_view Caption;
  int StepsPerSecond;  // 0: as fast as the 1 ms timer goes
};

// From the fastest to the slowest; the first is the window's start.
inline constexpr std::array<TPaceInfo, 5> Paces{{
    {"Full speed", 0},
    {"200 steps per second", 200},
    {"60 steps per second", 60},
    {"20 steps per second", 20},
    {"5 steps per second", 5},
}};

// Sets the timer for a pace (an index into Paces). Full speed is the
// window's own 1 ms timer; the paced intervals keep a steady schedule, since
// a coarse timer may drift by 5 %.
void ApplyPace(QTimer& timer, std::size_t pace);

}  // namespace quarnel
