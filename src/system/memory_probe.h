#pragma once
// What memory the system can still give this process, as it tells it; the
// model weighs a run against these (model/memory_check.h).
#include <cstdint>
#include <optional>

namespace quarnel {

// MemAvailable and SwapFree of /proc/meminfo, in bytes; nothing where it
// cannot be read.
std::optional<std::uint64_t> AvailableMemory();

// The address space the limit (RLIMIT_AS) still leaves to this process;
// nothing without a limit.
std::optional<std::uint64_t> AddressSpaceLeft();

}  // namespace quarnel
