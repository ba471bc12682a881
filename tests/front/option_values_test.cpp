/*
 * Checks how option texts become counts, lattice sides, a decimal symbol or a seed, and the exact
 * sentence that refuses a bad one. The readers return the value or throw EOptionError, so each
 * refusal test first makes sure that something was thrown and then compares the message. The seed
 * typed into a prompt shares its range and its refusal with the command line's --seed.
 */
#include <gtest/gtest.h>

#include <string>

#include "front/option_values.h"

namespace quarnel {
namespace {

// An empty Refusal means that the text must be read as Value; otherwise Value is not looked at.
struct TCountCase {
  const TCountOption* Option;
  std::string Text;
  // The value, or the message that refuses it.
  std::uint64_t Value;
  std::string Refusal;
};

TEST(OptionValues, CountsAreDecimalDigitsWithinTheirRangeAndRefusalsNameTheOption) {
  // The limits are tried from both sides: 2147483647 is the largest signed 32-bit number and
  // 18446744073709551615 is 2^64-1, and one more is refused in both cases. Signs, blanks and
  // hexadecimal are refused even where the number itself would fit.
  const TCountCase cases[] = {
      {&StepsOption, "0", 0, ""},
      {&StepsOption, "2147483647", 2147483647, ""},
      {&StepsOption, "2147483648", 0, "--steps wants a count of steps, not '2147483648'"},
      {&StepsOption, "-1", 0, "--steps wants a count of steps, not '-1'"},
      {&StepsOption, " 5", 0, "--steps wants a count of steps, not ' 5'"},
      {&StepsOption, "", 0, "--steps wants a count of steps, not ''"},
      {&SeedOption, "18446744073709551615", 18446744073709551615u, ""},
      {&SeedOption, "18446744073709551616", 0, "--seed wants a whole number from 0 to 2^64-1, not '18446744073709551616'"},
      {&SeedOption, "0x10", 0, "--seed wants a whole number from 0 to 2^64-1, not '0x10'"},
      {&SeedOption, "+7", 0, "--seed wants a whole number from 0 to 2^64-1, not '+7'"},
      {&ThreadsOption, "256", 256, ""},
      {&ThreadsOption, "0", 0, "--threads wants a number from 1 to 256, not '0'"},
      {&ThreadsOption, "abc", 0, "--threads wants a number from 1 to 256, not 'abc'"},
      {&EveryOption, "0", 0, "--every wants a count of steps from 1, not '0'"},
  };
  for (const TCountCase& c : cases) {
    if (c.Refusal.empty()) {
      EXPECT_EQ(ReadCount(*c.Option, c.Text), c.Value) << c.Text;
      continue;
    }
    try {
      ReadCount(*c.Option, c.Text);
      // Reached only when nothing was thrown; without it a wrongly accepted text would pass
      // unnoticed.
      ADD_FAILURE() << c.Text << " was taken";
    } catch (const EOptionError& error) {
      EXPECT_EQ(error.what(), c.Refusal);
    }
  }
}

TEST(OptionValues, TheLatticeIsTwoSidesAndItsRefusalQuotesTheWholeValue) {
  EXPECT_EQ(ReadLattice("1x10000"), std::make_pair(1, 10000));
  // Each text breaks the form in its own way: one number, a side of 0, a missing side, a third
  // side, a side above 10000, a leading blank, a capital X.
  for (const std::string text : {"101", "0x5", "5x", "x5", "5x5x5", "10001x1", " 5x5", "5X5"}) {
    try {
      ReadLattice(text);
      ADD_FAILURE() << text << " was taken";
    } catch (const EOptionError& error) {
      EXPECT_EQ(error.what(), "--lattice wants COLSxROWS, each from 1 to 10000, not '" + text + "'");
    }
  }
}

TEST(OptionValues, TheDecimalSymbolIsOneCharacterThatNoNumberUses) {
  // "٫" takes two bytes in UTF-8, so the limit of one character cannot be a limit of one byte.
  for (const std::string symbol : {",", ".", "٫", "/"}) EXPECT_EQ(ReadDecimalSymbol(symbol), symbol);
  const std::pair<std::string, std::string> refused[] = {
      {"", "--decimal-symbol wants one character, not ''"},
      {"ab", "--decimal-symbol wants one character, not 'ab'"},
      {"5", "--decimal-symbol cannot be a digit, a sign, a blank or an exponent letter: '5'"},
      {"e", "--decimal-symbol cannot be a digit, a sign, a blank or an exponent letter: 'e'"},
      {" ", "--decimal-symbol cannot be a digit, a sign, a blank or an exponent letter: ' '"},
      {"-", "--decimal-symbol cannot be a digit, a sign, a blank or an exponent letter: '-'"},
  };
  for (const auto& [symbol, message] : refused) {
    EXPECT_THROW(
        {
          try {
            ReadDecimalSymbol(symbol);
          } catch (const EOptionError& error) {
            EXPECT_EQ(error.what(), message);
            // Thrown again so that EXPECT_THROW sees it; swallowed here, a correct refusal would
            // count as no exception at all.
            throw;
          }
        },
        EOptionError);
  }
}

TEST(OptionValues, ATypedSeedLosesItsBlanksAndIsRefusedWithTheCommandLinesSentence) {
  EXPECT_EQ(ReadTypedSeed(" 42\t"), 42u);
  try {
    ReadTypedSeed(" -1 ");
    ADD_FAILURE();
  } catch (const EOptionError& error) {
    // The message quotes the text without its blanks: " -1 " is refused as '-1'.
    EXPECT_STREQ(error.what(), "--seed wants a whole number from 0 to 2^64-1, not '-1'");
  }
  EXPECT_EQ(SeedPrompt(), "Seed of the new setup, a whole number from 0 to 2^64-1 (quarnel-batch --seed):");
}

}  // namespace
}  // namespace quarnel
