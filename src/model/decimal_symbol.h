#pragma once
// What may serve as the decimal symbol of the texts: one character, as the
// regional settings hold it, and none that is also part of a number's text
// (with "5" for a comma, "1,0" would read "150").
#include <string>
#include <string_view>

namespace quarnel {

// One character of UTF-8.
bool IsOneCharacter(std::string_view text);
// A digit, a sign, a blank or an exponent letter.
bool IsPartOfNumbers(std::string_view symbol);
// Why a text cannot be the decimal symbol, for its front end to put after
// the name it gives it ("wants one character, not 'ab'"); empty when it can.
std::string DecimalSymbolRefusal(std::string_view symbol);

}  // namespace quarnel
