#pragma once
// A small seeded run on one thread, for the front layer's tests.
#include <cstdint>

#include "model/session.h"

namespace quarnel {

inline TSessionOptions SmallRun(std::int32_t columns, std::int32_t rows, std::uint64_t seed) {
  TSessionOptions options;
  options.Columns = columns;
  options.Rows = rows;
  options.Seed = seed;
  options.Threads = 1;
  return options;
}

}  // namespace quarnel
