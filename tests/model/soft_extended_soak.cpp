// A long run of TSoftExtended against the x87: soft_extended_soak N [seed]
// checks N random cases of every operation (N / 1000 of the decimal text,
// which is slower) and prints the count of mismatches, with the first few.
// Not among the unit tests: it runs for as long as it is told.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/soft_extended.h"
#include "soft_extended_cases.h"

using namespace quarnel;
using namespace quarnel::soft_extended_cases;

namespace {

std::uint64_t Mismatches = 0;

// Counts every mismatch but prints only the first 20, so a broken operation cannot flood the
// output. Operands appear as sign and exponent, then significand, in hex: the two values FromBits
// takes to rebuild the case.
void Check(bool same, const char* what, TSoftExtended a, TSoftExtended b) {
  if (same) return;
  if (++Mismatches <= 20) {
    std::printf("%s: %04X:%016" PRIX64 " %04X:%016" PRIX64 "\n", what, a.SignExponent(), a.Significand(),
                b.SignExponent(), b.Significand());
  }
}

// Compares encodings, not values: a NaN matches itself bit for bit, and +0 differs from -0,
// neither of which operator== would give.
bool Same(TSoftExtended a, TSoftExtended b) {
  return a.Significand() == b.Significand() && a.SignExponent() == b.SignExponent();
}

}  // namespace

int main(int argc, char** argv) {
  if constexpr (!HardwareIsX87) {
    std::puts("long double is not the x87 format here: nothing to compare with");
    return 0;
  } else {
    if (argc < 2) {
      std::fprintf(stderr, "usage: %s cases-per-operation [seed]\n", argv[0]);
      return 2;
    }
    const std::uint64_t cases = std::strtoull(argv[1], nullptr, 10);
    // Every draw comes from this one generator, so the same seed and count repeat the run, while
    // an added or removed draw shifts all the cases after it.
    TCaseRandom random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    for (std::uint64_t i = 0; i < cases; ++i) {
      const TSoftExtended a = Operand(random);
      for (EOperation operation : {EOperation::Add, EOperation::Subtract, EOperation::Multiply, EOperation::Divide}) {
        // Drawn anew for each operation, because the exponent that brings a result near overflow
        // or underflow depends on the operation.
        const TSoftExtended b = Partner(random, a, operation);
        // Volatile makes the hardware operate on these values at run time instead of letting the
        // compiler fold or reuse results.
        volatile long double x = ToHardware(a), y = ToHardware(b);
        switch (operation) {
          case EOperation::Add: Check(Same(a + b, FromHardware(x + y)), "add", a, b); break;
          case EOperation::Subtract: Check(Same(a - b, FromHardware(x - y)), "subtract", a, b); break;
          case EOperation::Multiply: Check(Same(a * b, FromHardware(x * y)), "multiply", a, b); break;
          case EOperation::Divide: Check(Same(a / b, FromHardware(x / y)), "divide", a, b); break;
        }
        // Ordering does not depend on the operation, so one pair per round is enough. With a NaN
        // all three comparisons must be false on both sides.
        if (operation == EOperation::Add) {
          const long double u = x, v = y;
          Check((a < b) == (u < v) && (a == b) == (u == v) && (a <= b) == (u <= v), "compare", a, b);
        }
      }
      const volatile long double x = ToHardware(a);
      // The doubles are compared as bits, so NaNs and the sign of zero count too.
      std::uint64_t soft, hard;
      const double softDouble = a.ToDouble(), hardDouble = static_cast<double>(x);
      std::memcpy(&soft, &softDouble, 8);
      std::memcpy(&hard, &hardDouble, 8);
      Check(soft == hard, "to double", a, a);
      Check(Same(TSoftExtended(softDouble), FromHardware(static_cast<long double>(hardDouble))), "from double", a, a);
      // Exponents run from 16380 to 16447, magnitudes from 1/8 to beyond 2^64: values that round
      // to 0 or 1, ties, and values too large for an int64.
      const TSoftExtended near = TSoftExtended::FromBits(
          AnySignificand(random), WithSign(static_cast<std::uint16_t>(16383 - 3 + random.Below(68)), random.Coin()));
      const volatile long double z = ToHardware(near);
      Check(near.ToInt64Rounded() == std::llrintl(z), "llrint", near, near);
      // The random shift gives integers of every bit length; only a shift of 0 can leave the top
      // bit set and so give a negative one.
      const auto integer = static_cast<std::int64_t>(random.Next() >> random.Below(64));
      Check(Same(TSoftExtended(integer), FromHardware(static_cast<long double>(integer))), "from int64", a, a);
      if (i % 1000 == 0) {
        char text[96];
        const int precision = 1 + static_cast<int>(random.Below(40));
        std::snprintf(text, sizeof text, "%.*Lg", precision, static_cast<long double>(x));
        Check(FormatGeneral(a, precision) == text, "%.*Lg", a, a);
        std::snprintf(text, sizeof text, "%La", static_cast<long double>(x));
        Check(FormatHex(a) == text, "%La", a, a);
        std::string digitsText;
        for (std::uint32_t k = 1 + random.Below(40); k > 0; --k) digitsText += static_cast<char>('0' + random.Below(10));
        // From -5000 to 5000, past both ends of the format's range (about 1e-4951 to 1e4932), so
        // parsing must also overflow to infinity and underflow to zero.
        const std::int64_t exponent = static_cast<std::int64_t>(random.Below(10001)) - 5000;
        const std::string parsed = digitsText + "e" + std::to_string(exponent);
        Check(Same(TSoftExtended::ParseDecimal(digitsText, exponent, false), FromHardware(std::strtold(parsed.c_str(), nullptr))),
              "parse", a, a);
      }
    }
    std::printf("%" PRIu64 " cases per operation, %" PRIu64 " of the decimal text: %" PRIu64 " mismatches\n", cases,
                cases / 1000, Mismatches);
    // A nonzero status lets a calling script notice mismatches without reading the output.
    return Mismatches == 0 ? 0 : 1;
  }
}
