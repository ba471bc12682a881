#pragma once
// Named set-ups that show distinct crystals, for a class to start from: the
// page's gallery, the window's menu and quarnel-batch's --preset read this
// one table.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "front/run_options.h"

namespace quarnel {

struct TPreset {
  std::string_view Name;   // as --preset takes it: "dendrite"
  std::string_view Title;  // as a menu shows it
  std::string_view Look;   // what to look at, in a line
  // quarnel-batch's options, separated by blanks; the numbers with ".".
  std::string_view Arguments;
};

inline constexpr std::array<TPreset, 7> Presets{{
    {"dendrite", "Dendrite", "The window's own setup: branches race along the diagonals, side branches fill in behind.",
     "--seed 7 --steps 40"},
    {"compact", "Compact crystal",
     "A weak interface term lets nearly every border cell freeze: the crystal grows as a filled square.",
     "--seed 7 --interface-const 0.5 --steps 30"},
    {"thin-branches", "Thin branches",
     "A low threshold freezes only the coldest cells: a few thin branches that split now and then.",
     "--seed 7 --threshold 0.06 --steps 300"},
    {"no-noise", "Without noise", "No noise on the threshold: the crystal keeps the lattice's fourfold symmetry.",
     "--seed 7 --noise 0 --steps 45"},
    {"noisy", "Noisy crystal", "Strong noise on the threshold: an irregular, rounded crystal.",
     "--seed 7 --noise 1 --steps 35"},
    {"aging", "Aging", "Solid cells melt 20 steps after they froze: the old core dissolves while the border grows.",
     "--seed 7 --aging --death-age 20 --steps 60"},
    {"four-seeds", "Four crystals", "Four random seeds compete for the melt and stop where their heat meets.",
     "--seed 7 --random-seed --steps 30"},
}};

// The preset of that name, or null.
const TPreset* FindPreset(std::string_view name);
// Its options one by one, with --decimal-symbol "." first: they are
// quarnel-batch's arguments, and LinkQuery makes its link of them.
std::vector<std::string> PresetArguments(const TPreset& preset);
// The run it sets up, its real texts written with the given decimal
// symbol, as the window's fields take them.
TRunOptions PresetRun(const TPreset& preset, std::string_view decimalSymbol);
// The run with its real texts' decimal symbol changed to the given one.
TRunOptions InDecimalSymbol(TRunOptions run, std::string_view decimalSymbol);
// The names, as "dendrite, compact, …".
std::string PresetNames();

}  // namespace quarnel
