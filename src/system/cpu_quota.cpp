/*
 * Finds the tightest CPU quota by walking the process's control groups. ControlGroupCores takes
 * each line of /proc/self/cgroup, picks the v2 or v1 file layout from its controller list, and
 * lets FewestAlong read the quota at the group and at its parents. QuotaCores turns each text into
 * whole cores, and an empty optional means no limit throughout, so unreadable files and unlimited
 * groups drop out of the minimum.
 */
#include "system/cpu_quota.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace quarnel {

namespace {

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "max" fails at its first character, and "100 " fails because
  // a character is left over.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The first line of a file, or nothing when it cannot be read.
std::optional<std::string> FirstLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  if (!file || !std::getline(file, line)) return std::nullopt;
  return line;
}

// A group's path and its parents up to the root of the hierarchy mounted
// at root. Inside a container the process's path may name groups the
// container does not see: those are skipped as unreadable.
template <class TRead>
std::optional<int> FewestAlong(const std::string& root, std::string path, TRead&& read) {
  std::optional<int> fewest;
  for (;;) {
    // A parent's quota also binds its children, so a looser value further up must not replace a
    // tighter one already found.
    if (const std::optional<int> cores = read(root + path)) fewest = std::min(fewest.value_or(*cores), *cores);
    if (path.empty() || path == "/") return fewest;
    // "/a/b" becomes "/a" and then an empty path, so the mount root itself is read last before the
    // loop returns.
    path.erase(path.find_last_of('/'));
  }
}

std::optional<int> Fewer(std::optional<int> a, std::optional<int> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

std::optional<int> QuotaCores(std::string_view quotaAndPeriod) {
  const std::size_t space = quotaAndPeriod.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  const std::optional<std::int64_t> quota = Number(quotaAndPeriod.substr(0, space));
  const std::optional<std::int64_t> period = Number(quotaAndPeriod.substr(space + 1));
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  // Rounds down: 250000 over 100000 gives 2, and 50000 over 100000 gives 0, which the clamp raises
  // to 1.
  const std::int64_t cores = *quota / *period;
  return static_cast<int>(std::clamp<std::int64_t>(cores, 1, std::numeric_limits<int>::max()));
}

std::optional<int> ControlGroupCores() {
  std::ifstream groups("/proc/self/cgroup");
  std::optional<int> fewest;
  for (std::string line; std::getline(groups, line);) {
    // id:controllers:path
    const std::size_t first = line.find(':');
    // In "4:cpu,cpuacct:/a" the colons are at 1 and 13, giving the controllers "cpu,cpuacct" and
    // the path "/a"; later colons stay in the path.
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    // The v2 hierarchy has an empty controller list, as in "0::/a".
    if (controllers.empty()) {
      fewest = Fewer(fewest, FewestAlong("/sys/fs/cgroup", path, [](const std::string& group) {
                       const std::optional<std::string> max = FirstLine(group + "/cpu.max");
                       return max ? QuotaCores(*max) : std::nullopt;
                     }));
      continue;
    }
    std::istringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');) {
      // Whole names are compared, so "cpuset" and "cpuacct" do not match.
      if (name != "cpu") continue;
      // The v1 directory is named after the full controller list, not after "cpu" alone.
      fewest = Fewer(fewest, FewestAlong("/sys/fs/cgroup/" + controllers, path, [](const std::string& group) {
                       const std::optional<std::string> quota = FirstLine(group + "/cpu.cfs_quota_us");
                       const std::optional<std::string> period = FirstLine(group + "/cpu.cfs_period_us");
                       return quota && period ? QuotaCores(*quota + ' ' + *period) : std::nullopt;
                     }));
    }
  }
  return fewest;
}

}  // namespace quarnel
