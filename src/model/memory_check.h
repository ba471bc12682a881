#pragma once
// Whether a run fits in the memory the system can give it, found out before
// the lattice is allocated rather than after gigabytes. Every front end asks
// the same question with the same figures; what the system can give, the
// front end finds out (system/memory_probe.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

struct TRunSize {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  bool WithPicture = false;      // the lattice picture is kept
  bool EncodesPictures = false;  // and written to files (PNG, GIF)
};

// About what the run holds at its largest: the lattice with the stages'
// buffers, the picture, the encoders' copy of it and their own buffers, and
// the front end's own working memory.
std::uint64_t BytesNeeded(const TRunSize& size, std::uint64_t workingBytes);

// What the process can still allocate, and what bounds it.
struct TMemoryRoom {
  std::uint64_t Bytes;
  std::string Bound;  // "of available memory" or "left under the address-space limit"
};

// The smaller of the available memory and what the address-space limit
// leaves; nothing when neither is known.
std::optional<TMemoryRoom> MemoryRoom(std::optional<std::uint64_t> available,
                                      std::optional<std::uint64_t> addressSpaceLeft);

// The refusal for a run that does not fit; empty when it fits.
std::string MemoryRefusal(const TRunSize& size, std::uint64_t needed, const std::optional<TMemoryRoom>& room);
// The same sentence for any task (what, "measuring a 5x5 mask"): "not enough
// memory: <what> needs about …, more than the … of available memory".
std::string MemoryRefusal(std::string_view what, std::uint64_t needed, const std::optional<TMemoryRoom>& room);

}  // namespace quarnel
