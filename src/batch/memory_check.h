#pragma once
// Whether a run fits in the memory the system can give it, found out before
// the lattice is allocated rather than after gigabytes.
#include <cstdint>
#include <optional>
#include <string>

#include "batch/batch_options.h"

namespace quarnel::batch {

// About what the run holds at its largest: the model's lattice, its
// picture when an output draws it, and room for the program's own work.
std::uint64_t BytesNeeded(const TBatchOptions& options);

// What the process can still allocate, and what bounds it.
struct TMemoryRoom {
  std::uint64_t Bytes;
  std::string Bound;  // "of available memory" or "left under the address-space limit"
};

// The smaller of the available memory and what the address-space limit
// leaves; nothing when neither is known.
std::optional<TMemoryRoom> MemoryRoom();

// The refusal for a run that does not fit; empty when it fits.
std::string MemoryRefusal(const TBatchOptions& options, std::uint64_t needed, const std::optional<TMemoryRoom>& room);

}  // namespace quarnel::batch
