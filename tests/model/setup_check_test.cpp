/*
 * Feeds set-up requests and a given amount of room to SetupRefusal and compares the refusal's kind
 * and wording with what is expected, first over a table of cases, then at the exact byte count
 * that BytesNeeded reports.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/setup_check.h"

namespace quarnel {
namespace {

using TKind = TSetupRefusal::TKind;

struct TCase {
  TSetupRequest Request;
  std::optional<TKind> Refused;
  std::string Message;
};

TEST(SetupCheck, ALatticeADecimalSymbolAndTheMemoryAreCheckedBeforeAnythingIsAllocated) {
  const TMemoryRoom room{64ull << 20, "of available memory"};
  // The null character is passed with its length, since a bare "\0" literal would read as an empty
  // text. The last lattice has 16,000,000 cells against 67,108,864 bytes of room, little more than
  // 4 bytes a cell; its empty Message leaves the wording unchecked.
  const TCase cases[] = {
      {{{101, 101, true, false}, ","}, std::nullopt, ""},
      {{{10000, 1, false, false}, "."}, std::nullopt, ""},
      {{{0, 5, true, false}, "."}, TKind::Lattice, "wants each side from 1 to 10000, not 0 x 5"},
      {{{5, 10001, true, false}, "."}, TKind::Lattice, "wants each side from 1 to 10000, not 5 x 10001"},
      {{{101, 101, true, false}, "e"}, TKind::DecimalSymbol,
       "cannot be a digit, a sign, a blank or an exponent letter: 'e'"},
      {{{101, 101, true, false}, ",,"}, TKind::DecimalSymbol, "wants one character, not ',,'"},
      {{{101, 101, true, false}, std::string_view("\0", 1)}, TKind::DecimalSymbol, "cannot be a control character"},
      {{{101, 101, true, false}, "\x7f"}, TKind::DecimalSymbol, "cannot be a control character"},
      {{{4000, 4000, true, false}, "."}, TKind::Memory, ""},
  };
  for (const TCase& c : cases) {
    const auto refusal = SetupRefusal(c.Request, room);
    // Both sides must agree before either optional is dereferenced below; an accepted case ends at
    // the continue.
    ASSERT_EQ(refusal.has_value(), c.Refused.has_value()) << c.Request.Size.Columns;
    if (!refusal) continue;
    EXPECT_EQ(refusal->Kind, *c.Refused);
    if (!c.Message.empty()) {
      EXPECT_EQ(refusal->Message, c.Message);
    }
  }
}

TEST(SetupCheck, AStateFilesCellsCountBesideTheRunAndNoKnownRoomRefusesNothing) {
  const TRunSize size{1000, 1000, false, false};
  const std::uint64_t run = BytesNeeded(size, 0);
  // Room equal to the need is still enough, so the flag set in the second request is all that tips
  // it into refusal.
  const TMemoryRoom justEnough{run, "of available memory"};
  EXPECT_FALSE(SetupRefusal({size, ".", 0, false}, justEnough));
  const auto refusal = SetupRefusal({size, ".", 0, true}, justEnough);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->Message.find("not enough memory: a 1000x1000 lattice needs about"), 0u) << refusal->Message;
  EXPECT_FALSE(SetupRefusal({{10000, 10000, true, true}, ".", 0, true}, std::nullopt));
}

}  // namespace
}  // namespace quarnel
