/*
 * Checks the lattice sides, then the decimal symbol, then the memory, and returns the first
 * refusal met, or nothing. The sides have to come first, as the cell count and the memory figure
 * are worked out from sides known to be positive.
 */
#include "model/setup_check.h"

#include "model/decimal_symbol.h"
#include "model/limits.h"
#include "model/state_file.h"

namespace quarnel {

std::optional<TSetupRefusal> SetupRefusal(const TSetupRequest& request, const std::optional<TMemoryRoom>& room) {
  const auto inRange = [](std::int32_t side) { return side >= 1 && side <= MaxLatticeSide; };
  if (!inRange(request.Size.Columns) || !inRange(request.Size.Rows)) {
    return TSetupRefusal{TSetupRefusal::TKind::Lattice,
                         "wants each side from 1 to " + std::to_string(MaxLatticeSide) + ", not " +
                             std::to_string(request.Size.Columns) + " x " + std::to_string(request.Size.Rows)};
  }
  if (std::string refusal = DecimalSymbolRefusal(request.DecimalSymbol); !refusal.empty()) {
    return TSetupRefusal{TSetupRefusal::TKind::DecimalSymbol, std::move(refusal)};
  }
  // Widened before multiplying: two sides of 50000 would give 2,500,000,000, more than a signed
  // 32-bit integer holds.
  const std::uint64_t cells =
      static_cast<std::uint64_t>(request.Size.Columns) * static_cast<std::uint64_t>(request.Size.Rows);
  const std::uint64_t needed =
      BytesNeeded(request.Size, request.WorkingBytes) + (request.FromStateFile ? SavedBytesPerCell * cells : 0);
  if (std::string refusal = MemoryRefusal(request.Size, needed, room); !refusal.empty()) {
    return TSetupRefusal{TSetupRefusal::TKind::Memory, std::move(refusal)};
  }
  return std::nullopt;
}

}  // namespace quarnel
