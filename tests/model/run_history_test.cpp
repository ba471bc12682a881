// The totals a front end keeps of every step since the last reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/run_history.h"

namespace quarnel {
namespace {

TEST(RunHistory, ThinsOutEvenlyWhenFull) {
  struct TCase {
    int Steps;
    std::vector<std::int64_t> Kept;
  };
  // Four rows at most.
  const TCase cases[] = {
      {3, {1, 2, 3}},
      {4, {1, 2, 3, 4}},
      {5, {1, 3, 5}},
      {6, {1, 3, 5}},
      {7, {1, 3, 5, 7}},
      {9, {1, 5, 9}},
      {17, {1, 9, 17}},
  };
  for (const TCase& c : cases) {
    TRunHistory history(4);
    for (int step = 1; step <= c.Steps; ++step) history.Add({step, step * 10, TExtended(step * 0.5)});
    std::vector<std::int64_t> kept;
    for (const TStepTotals& row : history.Rows()) kept.push_back(row.Step);
    EXPECT_EQ(kept, c.Kept) << c.Steps;
  }
}

}  // namespace
}  // namespace quarnel
