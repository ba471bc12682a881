#pragma once
// Conversion of the parameter fields' texts to numbers. Both raise
// EConvertError with the text quoted unchanged when it does not convert.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/errors.h"
#include "model/extended.h"

namespace quarnel {

// Decimal ("-42") or hexadecimal ("$1F", "x1F", "0x1F") after optional
// leading blanks; nothing may follow the number.
std::int32_t StrToInt(const std::string& text);

// Decimal real with the given decimal symbol (one character, UTF-8) and an
// optional exponent, blanks allowed on both sides. The result is the
// correctly rounded extended value, independent of the C library's locale.
TExtended StrToFloat(const std::string& text, std::string_view decimalSymbol);

}  // namespace quarnel
