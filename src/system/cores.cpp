/*
 * Takes the CPU count of the affinity mask, or the hardware thread count where that gives none,
 * and lowers it to the control groups' quota.
 */
#include "system/cores.h"

#include <algorithm>
#include <thread>

#include "system/cpu_quota.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace quarnel {

int UsableCores() {
  int cores = 0;
#if defined(__linux__)
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) cores = CPU_COUNT(&cpus);
#endif
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  if (const std::optional<int> quota = ControlGroupCores()) cores = std::min(cores, *quota);
  // hardware_concurrency may return 0 for an unknown count.
  return std::max(cores, 1);
}

}  // namespace quarnel
