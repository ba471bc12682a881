/*
 * Tests the check that turns down a set-up for its lattice sides, its decimal symbol or its memory
 * need. Each request goes to SetupRefusal with a room, written out here, taken from BytesNeeded or
 * chosen by MemoryRoom; an empty result means accepted, otherwise a kind and a message come back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "model/setup_check.h"

namespace quarnel {
namespace {

using TKind = TSetupRefusal::TKind;

struct TCase {
  TSetupRequest Request;
  // Empty when the request must be accepted.
  std::optional<TKind> Refused;
  std::string Message;
};

TEST(SetupCheck, ALatticeADecimalSymbolAndTheMemoryAreCheckedBeforeAnythingIsAllocated) {
  const TMemoryRoom room{64ull << 20, "of available memory"};
  // The NUL symbol needs its explicit length, since a plain literal would read as empty text. In
  // the last case 64 MiB leaves about 4.2 bytes for each of 16,000,000 cells.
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
    // Stops the test on a mismatch, so that past the next line both optionals hold a value.
    ASSERT_EQ(refusal.has_value(), c.Refused.has_value()) << c.Request.Size.Columns;
    if (!refusal) continue;
    EXPECT_EQ(refusal->Kind, *c.Refused);
    // An empty text leaves the wording unchecked, as in the memory case.
    if (!c.Message.empty()) {
      EXPECT_EQ(refusal->Message, c.Message);
    }
  }
}

TEST(SetupCheck, AStateFilesCellsCountBesideTheRunAndNoKnownRoomRefusesNothing) {
  const TRunSize size{1000, 1000, false, false};
  const std::uint64_t run = BytesNeeded(size, 0);
  const TMemoryRoom justEnough{run, "of available memory"};
  // A need equal to the room still fits; below, only the last flag changes, and that tips it over.
  EXPECT_FALSE(SetupRefusal({size, ".", 0, false}, justEnough));
  const auto refusal = SetupRefusal({size, ".", 0, true}, justEnough);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->Message.find("not enough memory: a 1000x1000 lattice needs about"), 0u) << refusal->Message;
  // Both sides are at their limit of 10000, so only memory could refuse this.
  EXPECT_FALSE(SetupRefusal({{10000, 10000, true, true}, ".", 0, true}, std::nullopt));
}

// The room is the tighter of the memory the system has and what the
// address-space limit leaves, named by what bounds it.
TEST(SetupCheck, TheRoomIsTheSmallerOfTheAvailableMemoryAndTheAddressSpaceLeft) {
  using TBytes = std::optional<std::uint64_t>;
  const std::string available = "of available memory", limit = "left under the address-space limit";
  // On a tie, 50 and 50, the available memory is named.
  const std::tuple<TBytes, TBytes, std::uint64_t, std::string> cases[] = {
      {100, std::nullopt, 100, available}, {std::nullopt, 50, 50, limit}, {100, 50, 50, limit},
      {50, 100, 50, available},            {50, 50, 50, available},
  };
  for (const auto& [memory, left, bytes, bound] : cases) {
    const auto room = MemoryRoom(memory, left);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->Bytes, bytes);
    EXPECT_EQ(room->Bound, bound);
  }
  EXPECT_FALSE(MemoryRoom(std::nullopt, std::nullopt));
  // The smaller bound, 32 × 2^20 bytes, must appear in the message as 32.0 MB.
  const auto refusal = SetupRefusal({{2000, 2000, true, true}, ".", 0, false}, MemoryRoom(64ull << 20, 32ull << 20));
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->Message.find(", more than the 32.0 MB left under the address-space limit"), std::string::npos)
      << refusal->Message;
}

}  // namespace
}  // namespace quarnel
