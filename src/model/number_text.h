#pragma once
// Numbers as the programs' files write them: "." as radix point, whatever
// the locale of the process.
#include <locale.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/extended.h"

namespace quarnel {

// Switches this thread to the "C" numeric conventions for its lifetime;
// the process locale may be the user's (Qt sets it).
class TCNumbers {
 public:
  TCNumbers();
  ~TCNumbers();
  TCNumbers(const TCNumbers&) = delete;
  TCNumbers& operator=(const TCNumbers&) = delete;

 private:
  locale_t FPrevious;
};

void AppendInteger(std::string& line, std::int64_t value);

// The C library's %La: the exact 80-bit value.
std::string HexReal(TExtended value);
// The value HexReal writes as this text; nothing for any other text, also
// one that means the same value in another spelling.
std::optional<TExtended> ParseHexReal(std::string_view text);
// A double in hexadecimal, as std::to_chars writes it with
// chars_format::hex ("1.8p+0"), the shortest exact spelling; written here
// from the bits, since not every standard library has it.
std::string DoubleHex(double value);
// The finite value DoubleHex writes as this text; nothing for any other.
std::optional<double> ParseDoubleHex(std::string_view text);
// %.<digits>Lg; the default 21 digits tell any two 80-bit values apart.
std::string DecimalReal(TExtended value, int digits = 21);

}  // namespace quarnel
