// A parameter sweep on GNU parallel, as the guide shows it
// (docs/experiments.md): its rows are the rows of the same runs made one by
// one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "batch_support.h"

namespace quarnel::batch {
namespace {

using testing::Lines;
using testing::ShellQuoted;
using testing::ToolTest;
using testing::WithoutWallTime;

TEST_F(ToolTest, ASweepOnGnuParallelGivesTheRowsOfTheRunsOneByOne) {
  const std::vector<std::string> thresholds = {"0.05", "0.09"};
  const std::vector<std::string> noises = {"0.2", "0.4"};
  const std::vector<std::string> seeds = {"1", "2"};
  const std::string run = ShellQuoted(QUARNEL_BATCH_EXE) + " --lattice 31x23 --steps 40 --threads 1";
  const std::string command = "cd " + ShellQuoted(Folder.string()) + " && LC_ALL=C parallel --keep-order " + run +
                              " --threshold {1} --noise {2} --seed {3} --summary - --no-header ::: 0.05 0.09 ::: "
                              "0.2 0.4 ::: 1 2 </dev/null >sweep.csv 2>sweep.err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("sweep.err");
  const std::vector<std::string> rows = Lines(Read("sweep.csv"));
  ASSERT_EQ(rows.size(), 8u) << Read("sweep.err");

  // parallel --keep-order gives the rows in the order of the grid, the
  // last input varying fastest.
  std::size_t k = 0;
  std::vector<std::string> distinct;
  for (const std::string& threshold : thresholds) {
    for (const std::string& noise : noises) {
      for (const std::string& seed : seeds) {
        const auto alone = Run({"--lattice", "31x23", "--steps", "40", "--threshold", threshold, "--noise", noise,
                                "--seed", seed, "--summary", "-", "--no-header"});
        ASSERT_EQ(alone.ExitCode, 0) << alone.Err;
        EXPECT_EQ(WithoutWallTime(rows[k]), WithoutWallTime(alone.Out.substr(0, alone.Out.size() - 1)))
            << threshold << " " << noise << " " << seed;
        distinct.push_back(WithoutWallTime(rows[k]));
        ++k;
      }
    }
  }
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "runs that differ give rows that differ";
}

}  // namespace
}  // namespace quarnel::batch
