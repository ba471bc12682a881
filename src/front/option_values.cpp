/*
 * Turns option texts into checked values, or throws EOptionError with the sentence a user reads.
 * ReadCount does the work for numbers: the lattice and the typed seed are cut down to the parts it
 * takes. Prompts draw on the same option constants, so a question and its refusal agree.
 */
#include "front/option_values.h"

#include <charconv>

#include "model/decimal_symbol.h"
#include "model/escaped_text.h"

namespace quarnel {

std::uint64_t ReadCount(const TCountOption& option, std::string_view text) {
  std::uint64_t value = 0;
  // Only digits get as far as from_chars, which reports overflow itself: 2^64 for --seed fails
  // there. An empty text and a value out of range end in the same message below.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= option.Low && value <= option.High) {
      return value;
    }
  }
  const std::string what = option.What.empty()
                               ? "a number from " + std::to_string(option.Low) + " to " + std::to_string(option.High)
                               : std::string(option.What);
  throw EOptionError(std::string(option.Name) + " wants " + what + ", not " + QuotedText(text));
}

std::pair<std::int32_t, std::int32_t> ReadLattice(std::string_view text) {
  constexpr TCountOption Side{"--lattice", 1, MaxLatticeSide, ""};
  const std::size_t x = text.find('x');
  if (x != std::string_view::npos) {
    // The first x splits, so 101x101x3 leaves 101x3 for the rows, which ReadCount refuses.
    try {
      return {static_cast<std::int32_t>(ReadCount(Side, text.substr(0, x))),
              static_cast<std::int32_t>(ReadCount(Side, text.substr(x + 1)))};
    } catch (const EOptionError&) {
      // The whole value is quoted below.
    }
  }
  throw EOptionError("--lattice wants COLSxROWS, each from 1 to " + std::to_string(MaxLatticeSide) + ", not " +
                     QuotedText(text));
}

std::string ReadDecimalSymbol(std::string_view text) {
  const std::string refusal = DecimalSymbolRefusal(text);
  if (!refusal.empty()) throw EOptionError("--decimal-symbol " + refusal);
  return std::string(text);
}

std::uint64_t ReadTypedSeed(std::string_view text) {
  constexpr std::string_view Blanks = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(Blanks);
  const std::size_t last = text.find_last_not_of(Blanks);
  // In a text of blanks alone first is npos, where substr would throw std::out_of_range; the empty
  // view gets ReadCount's refusal instead.
  return ReadCount(SeedOption, first == std::string_view::npos ? std::string_view{}
                                                               : text.substr(first, last - first + 1));
}

std::string SeedPrompt() {
  return "Seed of the new setup, " + std::string(SeedOption.What) + " (quarnel-batch " + std::string(SeedOption.Name) +
         "):";
}

std::string SetupRefusalText(const TSetupRefusal& refusal) {
  switch (refusal.Kind) {
    case TSetupRefusal::TKind::Lattice:
      return "--lattice " + refusal.Message;
    case TSetupRefusal::TKind::DecimalSymbol:
      return "--decimal-symbol " + refusal.Message;
    // Memory has no option to name, so its message stands alone.
    case TSetupRefusal::TKind::Memory:
      break;
  }
  return refusal.Message;
}

}  // namespace quarnel
