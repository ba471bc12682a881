#pragma once
// What the fuzz targets hold the readers to, beyond not crashing: a broken
// promise aborts, which libFuzzer reports with the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "front/run_options.h"
#include "model/parameters.h"

namespace quarnel::fuzz {

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// A message shows every byte of what it quotes: no control character or
// DEL of its own (a NUL would cut it short in the page's box).
inline void RequireVisible(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    Require(byte >= 0x20 && byte != 0x7F, "a message shows a control character as it is");
  }
}

// The same run: texts, boxes, seed, decimal symbol, lattice and steps. The
// threads are no part of a run.
inline bool SameRun(const TRunOptions& a, const TRunOptions& b) {
  return a.Texts == b.Texts && a.Checked == b.Checked && a.Seed == b.Seed && a.DecimalSymbol == b.DecimalSymbol &&
         a.Columns == b.Columns && a.Rows == b.Rows && a.Steps == b.Steps && a.StepsGiven == b.StepsGiven;
}

}  // namespace quarnel::fuzz
