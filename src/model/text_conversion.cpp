#include "model/text_conversion.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/escaped_text.h"
#include "model/extended.h"

namespace quarnel {

namespace {

[[noreturn]] void ThrowNotInteger(const std::string& text) {
  throw EConvertError(QuotedText(text) + " is not a valid integer value");
}

[[noreturn]] void ThrowNotReal(const std::string& text) {
  throw EConvertError(QuotedText(text) + " is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Beyond this an exponent only says "overflow" or "zero"; capping it keeps
// the arithmetic on exponents far from the limits of int64.
constexpr std::int64_t ExponentCap = 1'000'000'000;
// The extended type spans decimal exponents of about -4951..4932.
constexpr std::int64_t NormalisedExponentClamp = 100'000;

// Both conversions start alike: leading blanks, then an optional sign.
// Returns where the number proper begins.
std::size_t SkipBlanksAndSign(const std::string& text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

}  // namespace

std::int32_t StrToInt(const std::string& text) {
  const std::size_t n = text.size();
  bool negative = false;
  std::size_t i = SkipBlanksAndSign(text, negative);

  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' &&
             (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }

  // Unsigned accumulation with early exit: no digit run can overflow it.
  std::uint64_t magnitude = 0;
  const std::size_t digitsBegin = i;
  if (hex) {
    for (int d; i < n && (d = HexDigitValue(text[i])) >= 0; ++i) {
      magnitude = magnitude * 16 + static_cast<std::uint64_t>(d);
      if (magnitude > 0xFFFF'FFFFu) ThrowNotInteger(text);
    }
  } else {
    for (; i < n && IsDigit(text[i]); ++i) {
      magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
      if (magnitude > 2'147'483'648u) ThrowNotInteger(text);
    }
  }
  if (i == digitsBegin || i != n) ThrowNotInteger(text);
  // Hex gives a bit pattern, so only decimal has a sign-dependent limit.
  if (!hex && !negative && magnitude > 2'147'483'647u) ThrowNotInteger(text);

  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

TExtended StrToFloat(const std::string& text,
                       std::string_view decimalSymbol) {
  const std::size_t n = text.size();
  bool negative = false;
  std::size_t i = SkipBlanksAndSign(text, negative);

  const std::size_t intBegin = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::size_t intEnd = i;

  bool hasSeparator = false;
  std::size_t fracBegin = i;
  if (!decimalSymbol.empty() &&
      std::string_view(text).substr(i).starts_with(decimalSymbol)) {
    hasSeparator = true;
    i += decimalSymbol.size();
    fracBegin = i;
    while (i < n && IsDigit(text[i])) ++i;
  }
  const std::size_t fracEnd = i;
  if (intEnd == intBegin && !hasSeparator) ThrowNotReal(text);

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponentNegative = text[i] == '-';
      ++i;
    }
    for (; i < n && IsDigit(text[i]); ++i) {
      if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentNegative) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) ThrowNotReal(text);

  // Over the significant digits only, so that neither long zero runs nor
  // huge exponents reach the conversion unchecked.
  const std::string digits = text.substr(intBegin, intEnd - intBegin) +
                             text.substr(fracBegin, fracEnd - fracBegin);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return negative ? -TExtended(0) : TExtended(0);
  const std::size_t last = digits.find_last_not_of('0');

  // The exponent of the first significant digit.
  const std::int64_t intDigits = static_cast<std::int64_t>(intEnd - intBegin);
  std::int64_t scale =
      exponent + intDigits - 1 - static_cast<std::int64_t>(first);
  if (scale > NormalisedExponentClamp) scale = NormalisedExponentClamp;
  if (scale < -NormalisedExponentClamp) scale = -NormalisedExponentClamp;

  const std::string_view significant =
      std::string_view(digits).substr(first, last - first + 1);
  const TExtended value = ParseDecimal(
      significant, scale - static_cast<std::int64_t>(significant.size() - 1),
      negative);
  if (!IsFinite(value)) ThrowNotReal(text);
  return value;
}

}  // namespace quarnel
