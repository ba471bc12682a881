// The model's reals where they are the processor's own long double: the C
// library converts them to and from text.
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "model/extended.h"
#include "model/number_text.h"

namespace quarnel {

namespace {

// Qt sets the global C locale from the user's settings, which changes what
// strtold accepts as decimal point; the conversion therefore runs under a
// private "C" locale. It lives as long as the process.
locale_t ClassicLocale() {
  static const locale_t locale = [] {
    locale_t created = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (created == static_cast<locale_t>(0)) throw std::runtime_error("cannot create the C locale");
    return created;
  }();
  return locale;
}

template <typename... TValues>
std::string Format(const char* format, TValues... values) {
  const TCNumbers numbers;
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

TExtended ParseDecimal(std::string_view digits, std::int64_t exponent, bool negative) {
  // d.ddd…e<exponent of the first digit>
  std::string text;
  text.reserve(digits.size() + 24);
  if (negative) text += '-';
  text += digits[0];
  if (digits.size() > 1) {
    text += '.';
    text.append(digits.substr(1));
  }
  text += 'e';
  text += std::to_string(exponent + static_cast<std::int64_t>(digits.size()) - 1);
  return strtold_l(text.c_str(), nullptr, ClassicLocale());
}

std::string FormatHex(TExtended value) { return Format("%La", value); }

std::string FormatGeneral(TExtended value, int digits) { return Format("%.*Lg", digits, value); }

void StoreX87Bytes(TExtended value, unsigned char* bytes) { std::memcpy(bytes, &value, X87Bytes); }

TExtended LoadX87Bytes(const unsigned char* bytes) {
  TExtended value = 0;
  std::memcpy(&value, bytes, X87Bytes);
  return value;
}

}  // namespace quarnel
