#include "model/number_text.h"

#include <charconv>
#include <cstdio>

namespace quarnel {

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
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

TCNumbers::TCNumbers() : FPrevious(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}

TCNumbers::~TCNumbers() {
  if (FPrevious) uselocale(FPrevious);
}

void AppendInteger(std::string& line, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

std::string HexReal(long double value) { return Format("%La", value); }

std::string DecimalReal(long double value, int digits) { return Format("%.*Lg", digits, value); }

}  // namespace quarnel
