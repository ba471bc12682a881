#pragma once
// The model's reals: potentials, deltas, sums and every intermediate are
// the x87 80-bit extended format (64-bit significand, 15-bit exponent),
// rounded to nearest, ties to even. A build where long double is anything
// else would run, but not compute the same crystal: it fails here instead.
#include <limits>

namespace quarnel {

using TExtended = long double;

static_assert(std::numeric_limits<TExtended>::digits == 64 && std::numeric_limits<TExtended>::max_exponent == 16384 &&
                  std::numeric_limits<TExtended>::has_denorm == std::denorm_present,
              "the model computes in the x87 80-bit extended format");

}  // namespace quarnel
