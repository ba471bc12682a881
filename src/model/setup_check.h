#pragma once
// Whether a run can be set up, asked by every front end before anything is
// allocated: a lattice of 1 to MaxLatticeSide cells a side, a decimal symbol
// that no number's text uses, and the memory the run needs (with a state
// file's cells held beside it while the file is read).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/memory_check.h"

namespace quarnel {

struct TSetupRefusal {
  enum class TKind { Lattice, DecimalSymbol, Memory };
  TKind Kind;
  // For the front end to put after its name for the value: "cannot be a
  // digit, …"; the memory's refusal is a whole sentence.
  std::string Message;
};

struct TSetupRequest {
  TRunSize Size;
  std::string_view DecimalSymbol;
  // The front end's own working memory.
  std::uint64_t WorkingBytes = 0;
  // A state file's cells are read before the run is put in place.
  bool FromStateFile = false;
};

// Nothing where the run can be set up in the room the front end has.
std::optional<TSetupRefusal> SetupRefusal(const TSetupRequest& request, const std::optional<TMemoryRoom>& room);

}  // namespace quarnel
