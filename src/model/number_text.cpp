/*
 * Converts numbers to and from the exact text that files hold. Reals in hexadecimal go through
 * their bits: the parsers take the text apart, assemble the bit pattern, then format the result
 * again and accept it only if the same text comes back. The checks on the way therefore need only
 * keep the pattern well formed, and a change to a formatter also changes what its parser accepts.
 */
#include "model/number_text.h"

#include <charconv>
#include <cstring>

#include "model/extended.h"

namespace quarnel {

namespace {

// Created on first use and never freed, since a thread may have it installed at any time. If
// creation fails it is null, and TCNumbers then leaves the thread's locale alone.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

// uselocale returns the locale it replaces, which the destructor puts back; objects on one thread
// must therefore end in the reverse order of their creation, as nested scopes do.
TCNumbers::TCNumbers() : FPrevious(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}

TCNumbers::~TCNumbers() {
  if (FPrevious) uselocale(FPrevious);
}

void AppendInteger(std::string& line, std::int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters. to_chars ignores the locale and
  // writes no terminating zero, hence the explicit end.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

std::string HexReal(TExtended value) { return FormatHex(value); }

std::optional<TExtended> ParseHexReal(std::string_view text) {
  // [-]0x<digit>[.<up to 15 digits>]p<sign><exponent>: the 64 bits of the
  // significand, the first four before the point. Infinities too; a NaN
  // is for the caller to allow or not, so it is read as well.
  std::string_view rest = text;
  const bool negative = rest.starts_with('-');
  if (negative) rest.remove_prefix(1);
  std::uint64_t significand = 0;
  std::uint16_t biased = 0;
  if (rest == "inf" || rest == "nan") {
    // Both patterns have the integer bit set, as the x87 format requires with the top exponent;
    // the next bit makes the second one a quiet NaN.
    significand = rest == "inf" ? 0x8000000000000000ull : 0xC000000000000000ull;
    biased = 0x7FFF;
  } else {
    if (!rest.starts_with("0x")) return std::nullopt;
    rest.remove_prefix(2);
    const std::size_t p = rest.find('p');
    if (p == std::string_view::npos) return std::nullopt;
    std::string digits(rest.substr(0, p));
    if (digits.size() > 1) {
      if (digits[1] != '.' || digits.size() == 2) return std::nullopt;
      digits.erase(1, 1);
    }
    if (digits.size() > 16) return std::nullopt;
    // Digits are left-aligned in the 64 bits, so missing ones count as zeros on the right: "8"
    // becomes 0x8000000000000000 and "c.9" becomes 0xC900000000000000.
    digits.resize(16, '0');
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), significand, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const std::string_view power = rest.substr(p + 1);
    if (power.size() < 2 || (power[0] != '+' && power[0] != '-')) return std::nullopt;
    std::int32_t exponent = 0;
    const auto [powerEnd, powerError] = std::from_chars(power.data() + 1, power.data() + power.size(), exponent);
    if (powerError != std::errc() || powerEnd != power.data() + power.size() || exponent > 20000) return std::nullopt;
    if (power[0] == '-') exponent = -exponent;
    // Denormals (no integer bit) share the smallest normal exponent.
    const std::int32_t stored = exponent + 16383 + 3;
    // Zero and denormals keep a biased exponent of 0. For the rest the 3 added above accounts for
    // the four bits before the point: 1.0 is written 0x8p-3, and -3 + 16383 + 3 gives 16383, the
    // bias itself.
    if (significand == 0) {
      if (exponent != 0) return std::nullopt;
    } else if (significand >> 63 == 0) {
      if (stored != 1) return std::nullopt;
    } else if (stored < 1 || stored > 0x7FFE) {
      return std::nullopt;
    } else {
      biased = static_cast<std::uint16_t>(stored);
    }
  }
  unsigned char bytes[X87Bytes];
  // Shifting the bytes out lowest first gives the x87 order whatever the byte order of the
  // machine.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  const auto signExponent = static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0));
  bytes[8] = static_cast<unsigned char>(signExponent);
  bytes[9] = static_cast<unsigned char>(signExponent >> 8);
  const TExtended value = LoadX87Bytes(bytes);
  // Only the spelling HexReal gives: "0x8.0p-3" or "0x0p+5" are refused.
  if (HexReal(value) != text) return std::nullopt;
  return value;
}

std::string DecimalReal(TExtended value, int digits) { return FormatGeneral(value, digits); }

std::string DoubleHex(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string text = bits >> 63 ? "-" : "";
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return text + (fraction == 0 ? "inf" : "nan");
  if (biased == 0 && fraction == 0) return text + "0p+0";
  // The leading digit is the implicit bit, which is 0 for subnormals. So 1.5 has biased exponent
  // 1023 and a fraction starting with hex digit 8, and comes out as "1.8p+0".
  text += biased == 0 ? '0' : '1';
  if (fraction != 0) {
    text += '.';
    std::string digits;
    for (int shift = 48; shift >= 0; shift -= 4) digits += "0123456789abcdef"[(fraction >> shift) & 0xF];
    // The fraction is not zero here, so a last nonzero digit exists and only the zeros after it
    // are cut.
    text += digits.substr(0, digits.find_last_not_of('0') + 1);
  }
  // Subnormals share the exponent of the smallest normal numbers, -1022, although their stored
  // exponent is 0.
  const int exponent = biased == 0 ? -1022 : biased - 1023;
  return text + 'p' + (exponent < 0 ? '-' : '+') + std::to_string(exponent < 0 ? -exponent : exponent);
}

std::optional<double> ParseDoubleHex(std::string_view text) {
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (negative) rest.remove_prefix(1);
  // The shortest text is "0p+0", four characters, so there is still a character to look at once
  // the leading digit is removed. "inf" and "nan" end here too.
  if (rest.size() < 4 || (rest[0] != '0' && rest[0] != '1')) return std::nullopt;
  const bool normal = rest[0] == '1';
  rest.remove_prefix(1);
  std::uint64_t fraction = 0;
  int shift = 48;
  if (rest[0] == '.') {
    rest.remove_prefix(1);
    for (; !rest.empty() && rest[0] != 'p'; rest.remove_prefix(1)) {
      const auto digit = std::string_view("0123456789abcdef").find(rest[0]);
      // Thirteen digits fill the 52 bits, taking shift from 48 down to 0; at a fourteenth it is -4
      // and the text is refused.
      if (digit == std::string_view::npos || shift < 0) return std::nullopt;
      fraction |= static_cast<std::uint64_t>(digit) << shift;
      shift -= 4;
    }
  }
  if (rest.size() < 3 || rest[0] != 'p' || (rest[1] != '+' && rest[1] != '-')) return std::nullopt;
  int exponent = 0;
  const auto [end, error] = std::from_chars(rest.data() + 2, rest.data() + rest.size(), exponent);
  if (error != std::errc() || end != rest.data() + rest.size() || exponent > 1023) return std::nullopt;
  if (rest[1] == '-') exponent = -exponent;
  std::uint64_t biased = 0;
  // With a leading 0 the biased exponent stays 0 and the written one is not used; the comparison
  // at the end refuses it unless it is the one DoubleHex writes.
  if (normal) {
    if (exponent < -1022) return std::nullopt;
    biased = static_cast<std::uint64_t>(exponent + 1023);
  }
  const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) | biased << 52 | fraction;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  // Only the one spelling: zero, a subnormal's exponent, no trailing zeros.
  if (DoubleHex(value) != text) return std::nullopt;
  return value;
}

}  // namespace quarnel
