/*
 * Checks the conversions from text to 32-bit integers and to extended reals, mostly through tables
 * that pair a text with its result. Refused texts go through a helper that turns the conversion
 * error into its message, which is then compared with the message built from the whole text. Real
 * results are compared bit by bit, so a rounding error in the last place or a lost zero sign
 * counts as a failure. The decimal symbol is an argument of each real conversion. The last test
 * switches the process's global locale to show that it has no influence, and puts it back
 * afterwards.
 */
#include "model/text_conversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "comma_locale.h"
#include "extended_values.h"

namespace quarnel::testing {
namespace {

// Runs the conversion and returns its error message. No value means that nothing was thrown, so a
// comparison with an expected message fails when a bad text was accepted. Other exception types
// pass through and fail the test.
template <class Conversion>
std::optional<std::string> ConvertErrorOf(Conversion conversion) {
  try {
    conversion();
  } catch (const EConvertError& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

// A text as the messages quote it; the tables' only control character is
// the tab.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\t' ? std::string("\\x09") : std::string(1, c);
  return quoted + "'";
}

// Quotes the text unshortened, blanks included, so the tests also fix that the message shows what
// was typed.
std::string IntegerMessage(const std::string& text) { return Quoted(text) + " is not a valid integer value"; }

std::string RealMessage(const std::string& text) { return Quoted(text) + " is not a valid floating point value"; }

// Exact comparison of all 80 bits, zero's sign included; printed in hex on
// failure.
::testing::AssertionResult SameReal(TExtended actual, TExtended expected) {
  if (SameBits(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << FormatHex(actual) << ", expected " << FormatHex(expected);
}

// The expected values that are not exact binary fractions come from exact
// quotients, rounded once as the conversion must round, or from their bits:
// never from the decimal conversion that is under test.
const TExtended OneTenth = TExtended(1) / 10;

struct IntCase {
  std::string text;
  std::int32_t expected;
};

TEST(StrToIntTest, ValidTexts) {
  // Leading blanks, a sign and leading zeros are accepted. Hexadecimal digits fill a 32-bit
  // pattern, so $FFFFFFFF is -1, and the minus sign then negates it to 1. Negating $80000000 gives
  // the same pattern again, the smallest integer.
  const std::vector<IntCase> cases = {
      {"5", 5},
      {"   5", 5},
      {"+5", 5},
      {"-5", -5},
      {"007", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"00000000002147483647", 2147483647},
      {"$1F", 31},
      {"0x1F", 31},
      {"x1F", 31},
      {"X1f", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {"+$10", 16},
      {"  -0x10", -16},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"-$80000000", std::numeric_limits<std::int32_t>::min()},
      {"$000000001F", 31},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE("text: '" + c.text + "'");
    EXPECT_EQ(StrToInt(c.text), c.expected);
  }
}

TEST(StrToIntTest, InvalidTextsQuoteTheWholeText) {
  // Trailing blanks are refused although leading ones are not, and a tab is not a blank. Decimal
  // texts must fit the signed range, and $100000000 needs 33 bits.
  const std::vector<std::string> cases = {
      "",           " ",          "5 ",       " 5 ",       "abc",
      "2147483648", "-2147483649", "99999999999999999999",
      "$100000000", "-$100000000", "$",        "0x",        "x",
      "-",          "+",          "+-5",      "- 5",       "5-",
      "1.0",        "1,0",        "1e3",      "$1G",       "$-1",
      "0x-1",       "\t5",        "5\t",      "$ 1",       "1 000",
      "12a",        "00x1",       "0$1",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("text: '" + text + "'");
    EXPECT_EQ(ConvertErrorOf([&] { StrToInt(text); }), IntegerMessage(text));
  }
}

TEST(StrToIntTest, EmbeddedNulIsNotTheEndOfTheText) {
  // The length is given explicitly. Built from the literal alone, the string would end at the NUL
  // and be a valid "5".
  EXPECT_THROW(StrToInt(std::string("5\0", 2)), EConvertError);
}

// Every byte of a text that does not convert is in sight in its message: a
// NUL neither cuts it short nor a line break splits it; what can be seen
// stands as it was typed, a backslash too.
TEST(ConversionMessages, ShowControlCharactersAsEscapes) {
  // Bytes below the blank and 0x7F become escapes, while the two bytes of a UTF-8 letter stay as
  // they are. The backslash is not doubled, so this form is for reading and cannot be turned back
  // without doubt.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("\0", 1), "'\\x00'"},
      {std::string("0.1\0x", 5), "'0.1\\x00x'"},
      {"1\n2", "'1\\x0a2'"},
      {"\r\x1b[31m\x7f", "'\\x0d\\x1b[31m\\x7f'"},
      {"a\\b", "'a\\b'"},
      {"\xc3\xa9", "'\xc3\xa9'"},
  };
  for (const auto& c : cases) {
    const std::string& text = c.first;
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text, "."); }), c.second + " is not a valid floating point value");
    EXPECT_EQ(ConvertErrorOf([&] { StrToInt(text); }), c.second + " is not a valid integer value");
  }
}

struct RealCase {
  std::string text;
  TExtended expected;
};

TEST(StrToFloatTest, ValidTextsWithDecimalComma) {
  // Digits may be missing on either side of the symbol or on both, so "," alone is 0. An exponent
  // letter without digits counts as exponent 0. Unlike for integers, blanks are allowed at both
  // ends.
  const std::vector<RealCase> cases = {
      {"0,5", TExtended(0.5)},
      {",", TExtended(0)},
      {" , ", TExtended(0)},
      {"1,", TExtended(1)},
      {",5", TExtended(0.5)},
      {"1,5E1", TExtended(15)},
      {"1E", TExtended(1)},
      {"1e+", TExtended(1)},
      {"1E-", TExtended(1)},
      {",E7", TExtended(0)},
      {"  1,5  ", TExtended(1.5)},
      {"+2", TExtended(2)},
      {"-0,25", -TExtended(0.25)},
      {"007,50", TExtended(7.5)},
      {"1E0005", TExtended(100000)},
      {"25e-2", TExtended(0.25)},
      {"1,0", TExtended(1)},
      {"0,1", OneTenth},
      {"1,5e-1", TExtended(3) / 20},
      {"-0", TExtended(-0.0)},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE("text: '" + c.text + "'");
    EXPECT_TRUE(SameReal(StrToFloat(c.text, ","), c.expected));
  }
}

TEST(StrToFloatTest, InvalidTextsWithDecimalComma) {
  // An exponent needs a digit or the decimal symbol before it, and blanks may not stand inside the
  // number. Grouping marks, hexadecimal forms and the names of special values are refused.
  const std::vector<std::string> cases = {
      "",     " ",      "0.5",   "+",      "-",      " - ",   "E5",
      "e",    "1,5,",   "1,,5",  "1.000,5", "1 000", "1E5 x", "1e5,",
      "abc",  "1x",     "--1",   "+-1",    "1E+-2",  "1EE2",  "0x10",
      "$10",  "inf",    "nan",   "1,5 E1", "1 E1",   "\t1",   "1\t",
      "1d",   "- 1",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("text: '" + text + "'");
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text, ","); }),
              RealMessage(text));
  }
}

TEST(StrToFloatTest, DecimalPointIsTheOnlySeparatorWhenSelected) {
  EXPECT_TRUE(SameReal(StrToFloat("0.5", "."), TExtended(0.5)));
  EXPECT_TRUE(SameReal(StrToFloat(".", "."), TExtended(0)));
  EXPECT_TRUE(SameReal(StrToFloat(" 1.5E1 ", "."), TExtended(15)));
  // The comma is not taken as a second choice once the point is selected.
  EXPECT_EQ(ConvertErrorOf([] { StrToFloat("0,5", "."); }),
            RealMessage("0,5"));
  EXPECT_EQ(ConvertErrorOf([] { StrToFloat("1,0", "."); }),
            RealMessage("1,0"));
}

TEST(StrToFloatTest, MultibyteDecimalSymbolIsOneUnit) {
  const std::string momayyiz = "\xD9\xAB";  // U+066B ARABIC DECIMAL SEPARATOR
  EXPECT_TRUE(SameReal(StrToFloat("1" + momayyiz + "5", momayyiz), TExtended(1.5)));
  EXPECT_TRUE(SameReal(StrToFloat(momayyiz, momayyiz), TExtended(0)));
  // Either byte of the symbol alone must not pass for the whole. The literals are split because
  // the digit 5 would otherwise be read as part of the hexadecimal escape.
  for (const std::string text : {"1\xD9" "5", "1\xAB" "5", "1.5", "1,5"}) {
    SCOPED_TRACE("text: '" + text + "'");
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text, momayyiz); }),
              RealMessage(text));
  }
}

TEST(StrToFloatTest, ResultIsCorrectlyRoundedExtended) {
  // With 5000 zeros, the digits and the exponent each lie beyond the extended range although the
  // value does not: 10^-5001 * 10^5001 = 1. A conversion that scaled in two separate steps would
  // give 0 or overflow.
  const std::string manyZeros(5000, '0');
  const std::vector<RealCase> cases = {
      {"0.1", OneTenth},
      {"1e-1", OneTenth},
      {"0.3", TExtended(3) / 10},
      {"2.718281828459045235360287", X87(0x4000, 0xADF85458A2BB4A9B)},  // 0xa.df85458a2bb4a9bp-2
      // Needs all 64 significand bits; a double would lose the low ones.
      {"12345678901234567890", X87(0x403E, 12345678901234567890ull)},
      // Halfway between 2^64 and 2^64 + 2: ties to even ...
      {"18446744073709551617", TExtended(0x1p64)},
      // ... unless a digit far behind breaks the tie.
      {"18446744073709551617." + manyZeros + "1", TExtended(0x1p64) + 2},
      {"0." + manyZeros + "1e5001", TExtended(1)},
      {"1" + manyZeros + "e-5000", TExtended(1)},
      {"-1" + manyZeros + ".000e-4999", -TExtended(10)},
  };
  for (const RealCase& c : cases) {
    // Cuts the text short, since some cases are thousands of digits long.
    SCOPED_TRACE("text: '" + c.text.substr(0, 40) + "'");
    EXPECT_TRUE(SameReal(StrToFloat(c.text, "."), c.expected));
  }
}

TEST(StrToFloatTest, ValuesBeyondTheExtendedRangeAreInvalid) {
  // The size of the whole value decides, not that of its parts: 0,00001e4938 is 1e4933, above the
  // largest value of about 1,1897e4932.
  const std::vector<std::string> cases = {
      "1e5000",
      "-1e5000",
      "1,19e4932",
      "1e99999999999999999999",
      // 2^64 as exponent: must not wrap around to 1e0.
      "1e18446744073709551616",
      "0,00001e4938",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE("text: '" + text + "'");
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text, ","); }),
              RealMessage(text));
  }
}

TEST(StrToFloatTest, RangeLimitsAndUnderflow) {
  EXPECT_TRUE(SameReal(StrToFloat("1,18973149535723176502e4932", ","),
                       MaxFinite()));
  EXPECT_TRUE(SameReal(StrToFloat("3,6451995318824746025e-4951", ","),
                       SmallestDenormal()));
  // Too small a value is no error, unlike one that is too large. It becomes zero and keeps its
  // sign.
  EXPECT_TRUE(SameReal(StrToFloat("1e-5000", ","), TExtended(0)));
  EXPECT_TRUE(SameReal(StrToFloat("-1e-5000", ","), TExtended(-0.0)));
  EXPECT_TRUE(SameReal(StrToFloat("1e-99999999999999999999", ","), TExtended(0)));
  // Zero digits give zero whatever the exponent, so this must not be refused as an overflow.
  EXPECT_TRUE(SameReal(StrToFloat("0e99999999999999999999", ","), TExtended(0)));
}

// Restores the global C locale and LOCPATH however the test ends.
class GlobalLocaleGuard {
 public:
  // Asking for the name returns storage that a later setlocale call may overwrite, so it is copied
  // into a string at once.
  GlobalLocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~GlobalLocaleGuard() {
    std::setlocale(LC_ALL, saved_.c_str());
    unsetenv("LOCPATH");
  }
  // A copy would run the restoring code a second time, at a moment of its own.
  GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
  GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;

 private:
  std::string saved_;
};

bool HasCommaDecimal() { return std::string(std::localeconv()->decimal_point) == ","; }

// Sets the global C locale to one with a decimal comma: an installed one,
// or else one built for the test.
bool SetCommaLocale(const std::filesystem::path& buildFolder) {
  // A locale may be installed under either spelling or be missing. Its decimal symbol is checked
  // as well, since a successful switch alone does not prove a comma.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr && HasCommaDecimal()) return true;
  }
  if (!testing::BuildCommaLocale(buildFolder)) return false;
  // Must be set before the next call, because the C library looks for locale files there when it
  // loads one.
  setenv("LOCPATH", buildFolder.c_str(), 1);
  return std::setlocale(LC_ALL, testing::CommaLocaleName) != nullptr && HasCommaDecimal();
}

TEST(StrToFloatTest, IgnoresTheGlobalCLocale) {
  // Created before the locale changes, so that it records the original. Its destructor also runs
  // when the test is skipped or an assertion returns early.
  GlobalLocaleGuard guard;
  // The process number keeps test programs that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quarnel-locale-" + std::to_string(getpid()));
  const bool commaLocale = SetCommaLocale(folder);
  std::filesystem::remove_all(folder);  // the locale stays loaded
  if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma, and none can be built";
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));

  // Under this locale the C library's own number parsing expects a comma, so a conversion built on
  // it would stop at the point. Both symbols are tried, each accepted and refused by the argument
  // alone.
  EXPECT_TRUE(SameReal(StrToFloat("0.1", "."), OneTenth));
  EXPECT_TRUE(SameReal(StrToFloat("-1.5e3", "."), -TExtended(1500)));
  EXPECT_TRUE(SameReal(StrToFloat("0,1", ","), OneTenth));
  EXPECT_THROW(StrToFloat("0,5", "."), EConvertError);
  EXPECT_THROW(StrToFloat("0.5", ","), EConvertError);
}

}  // namespace
}  // namespace quarnel::testing
