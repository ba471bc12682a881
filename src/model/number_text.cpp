#include "model/number_text.h"

#include <charconv>

#include "model/extended.h"

namespace quarnel {

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return locale;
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

std::string HexReal(TExtended value) { return FormatHex(value); }

std::string DecimalReal(TExtended value, int digits) { return FormatGeneral(value, digits); }

}  // namespace quarnel
