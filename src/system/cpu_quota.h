#pragma once
// The cores a control group's CPU quota lets the process have, which may be
// fewer than the cores it may run on: a container given 1.5 cores of 8.
#include <optional>
#include <string_view>

namespace quarnel {

// The whole cores in a quota, at least 1, from the quota and its period in
// microseconds as the kernel writes them: "150000 100000" (cgroup v2's
// cpu.max, or v1's cpu.cfs_quota_us and cpu.cfs_period_us joined by a
// space) gives 1, since threads that need more than their quota are
// stopped for the rest of the period. Nothing for no limit ("max", or -1)
// or a text that is neither.
std::optional<int> QuotaCores(std::string_view quotaAndPeriod);

// The fewest cores any quota on the process's control groups allows, from
// its own group up to the root, v2 and v1; nothing where there is none.
std::optional<int> ControlGroupCores();

}  // namespace quarnel
