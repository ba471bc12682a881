/*
 * Reads the kernel's own figures from /proc and the resource limit, converted to bytes. Both
 * functions return an empty optional when there is no figure to give, which differs from a result
 * of 0.
 */
#include "system/memory_probe.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace quarnel {

std::optional<std::uint64_t> AvailableMemory() {
  std::ifstream info("/proc/meminfo");
  std::optional<std::uint64_t> available;
  std::uint64_t swapFree = 0;
  std::string name;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (info >> name >> kilobytes >> unit) {
    if (name == "MemAvailable:") available = kilobytes * 1024;
    if (name == "SwapFree:") swapFree = kilobytes * 1024;
  }
  // A missing SwapFree merely counts as 0, but without MemAvailable there is no answer.
  if (!available) return std::nullopt;
  return *available + swapFree;
}

std::optional<std::uint64_t> AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  if (!(statm >> pages)) return std::nullopt;
  const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // The values are unsigned, so subtracting a larger use would wrap round to a huge remainder.
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

}  // namespace quarnel
