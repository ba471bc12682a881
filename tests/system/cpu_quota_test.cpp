#include "system/cpu_quota.h"

#include <gtest/gtest.h>

#include <optional>

namespace quarnel {
namespace {

TEST(CpuQuota, GivesTheWholeCoresOfAQuotaAndNothingForNoLimit) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"200000 100000", 2},
      {"150000 100000", 1},  // 1.5 cores: a second thread would be stopped half of every period
      {"50000 100000", 1},   // less than a core still runs
      {"400000 50000", 8},
      {"max 100000", std::nullopt},
      {"-1 100000", std::nullopt},
      {"0 100000", std::nullopt},
      {"100000 0", std::nullopt},
      {"100000", std::nullopt},
      {"", std::nullopt},
      {"100000 100000x", std::nullopt},
      {"99999999999999999999 100000", std::nullopt},
  };
  for (const auto& [text, cores] : cases) EXPECT_EQ(QuotaCores(text), cores) << '"' << text << '"';
}

}  // namespace
}  // namespace quarnel
