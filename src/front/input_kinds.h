#pragma once
// The files the front ends take in, and the most bytes each kind can hold:
// a file larger than its kind's cap is refused from its size before it is
// read (files/input_file.h), and the page refuses a dropped file so.
#include <cstdint>

#include "files/input_file.h"
#include "model/lattice.h"
#include "model/limits.h"
#include "model/parameters.h"
#include "model/state_file.h"

namespace quarnel {

namespace input_kinds {

constexpr std::uint64_t LargestSide = MaxLatticeSide;
// The texts a run carries, each at most a state file's longest line, and
// each byte of them written as three in a link (%XX).
constexpr std::uint64_t TextBytes = 3 * (Fields.size() + 1) * std::uint64_t{MaxStateLineBytes};

}  // namespace input_kinds

// The cells of the largest lattice at their longest, and a gigabyte for the
// rest: the texts at the longest line read and a chart of millions of
// requests. About 9.2 GB.
constexpr std::uint64_t MaxStateFileBytes =
    input_kinds::LargestSide * input_kinds::LargestSide * LongestCellLine + (std::uint64_t{1} << 30);

// The lattice picture of the largest lattice as a PNG: its rows as they are
// filtered (a byte for the filter, three for each pixel), twice over, since
// DEFLATE's codes of its own spend at most 15 bits on a literal and 48 on a
// repeat of three bytes or more; and the texts. Any GIF frame of that
// lattice takes less (12 bits a pixel at most), and so does the chart. A
// movie longer than that is refused too. About 10.1 GB.
constexpr std::uint64_t MaxPictureFileBytes =
    2 * (input_kinds::LargestSide * CellPitch) * (1 + 3 * input_kinds::LargestSide * CellPitch) +
    (std::uint64_t{1} << 24) + input_kinds::TextBytes;

inline constexpr TInputKind StateFileKind{"state file", MaxStateFileBytes};
inline constexpr TInputKind PictureFileKind{"picture or movie", MaxPictureFileBytes};

}  // namespace quarnel
