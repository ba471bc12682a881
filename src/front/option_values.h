#pragma once
// The values of the options that say which run, wherever they are given:
// quarnel-batch's command line, a link to the page, the window's and the
// page's seed dialog. One reader for each kind of value, and one sentence
// that refuses it, so every front end says the same.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "model/limits.h"
#include "model/setup_check.h"

namespace quarnel {

// A value an option cannot take; the message names the option.
class EOptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An option whose value is a whole number in decimal digits alone: no sign,
// no blank, no prefix.
struct TCountOption {
  std::string_view Name;  // as the command line spells it: "--seed"
  std::uint64_t Low;
  std::uint64_t High;
  std::string_view What;  // what it wants; empty: "a number from Low to High"
};

inline constexpr TCountOption StepsOption{"--steps", 0, std::numeric_limits<std::int32_t>::max(),
                                          "a count of steps"};
inline constexpr TCountOption SeedOption{"--seed", 0, std::numeric_limits<std::uint64_t>::max(),
                                         "a whole number from 0 to 2^64-1"};
inline constexpr TCountOption ThreadsOption{"--threads", 1, MaxThreads, ""};
inline constexpr TCountOption EveryOption{"--every", 1, std::numeric_limits<std::int32_t>::max(),
                                          "a count of steps from 1"};

// The option's value; throws EOptionError ("--seed wants …, not 'x'").
std::uint64_t ReadCount(const TCountOption& option, std::string_view text);
// COLSxROWS, each from 1 to MaxLatticeSide.
std::pair<std::int32_t, std::int32_t> ReadLattice(std::string_view text);
// One character that is no part of a number's text.
std::string ReadDecimalSymbol(std::string_view text);
// A seed typed into a dialog: blanks around it are the dialog's, not the
// seed's.
std::uint64_t ReadTypedSeed(std::string_view text);
// What a dialog asks for a seed with.
std::string SeedPrompt();

// A refused set-up in the words of the options that would give it.
std::string SetupRefusalText(const TSetupRefusal& refusal);

}  // namespace quarnel
