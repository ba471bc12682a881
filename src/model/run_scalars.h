#pragma once
// The run's scalars beside its lattice: the step count and the sum where
// the chart's curve ends, which a step reads and leaves for the next, and
// the set-up's diffusion and interface values and the picture's
// multiplier. The simulation holds them and a saved state carries them;
// saving and loading walk the one table of them below.
#include <cstdint>
#include <string_view>
#include <tuple>

namespace quarnel {

struct TRunScalars {
  std::int32_t StepCount = 0;
  std::int32_t PrevPotentialSum = 0;
  std::int32_t DiffusionSteps = 0;
  double DiffusionConst = 0;
  double InterfaceConst = 0;
  double PotentialMultiplier = 0;
};

// One scalar: the state file's line that holds it (a line may hold
// several, in the table's order), what that file's reader calls it in a
// refusal, and its member.
template <typename T>
struct TRunScalar {
  std::string_view Line;
  std::string_view What;
  T TRunScalars::*Member;
};

// In the members' order, which is also the run image's.
inline constexpr std::tuple RunScalarTable{
    TRunScalar<std::int32_t>{"steps", "the step count", &TRunScalars::StepCount},
    TRunScalar<std::int32_t>{"previous-sum", "the previous sum", &TRunScalars::PrevPotentialSum},
    TRunScalar<std::int32_t>{"setup", "the diffusion sub-steps", &TRunScalars::DiffusionSteps},
    TRunScalar<double>{"setup", "the diffusion constant", &TRunScalars::DiffusionConst},
    TRunScalar<double>{"setup", "the interface constant", &TRunScalars::InterfaceConst},
    TRunScalar<double>{"multiplier", "the multiplier", &TRunScalars::PotentialMultiplier},
};

// Calls visit with each row of the table, in its order.
template <typename TVisit>
void ForEachRunScalar(TVisit&& visit) {
  std::apply([&](const auto&... row) { (visit(row), ...); }, RunScalarTable);
}

}  // namespace quarnel
