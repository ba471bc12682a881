// A file comes in (--replay, --resume) only as a regular file no larger than
// its kind can be: a folder, a FIFO, a device (or a link to one) is refused
// at once with exit 2, and so is a file too large, from its size, without
// reading it. A hang fails at the timeout; the bytes read show in the
// children's peak memory, not in a time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_support.h"
#include "formats/png_chunks.h"
#include "front/input_kinds.h"

namespace quarnel {
namespace {

using IntakeTest = batch::testing::ToolTest;
using batch::testing::ReadFile;
using batch::testing::TToolResult;

// A run that would wait for ever or read without end fails here instead.
constexpr const char* Bounded = "LC_ALL=C timeout 120";

// The largest peak memory of any child so far, in kilobytes.
long ChildrenPeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// A file of that size whose bytes take no disk, starting with head.
void Sparse(const std::filesystem::path& path, const std::string& head, std::uintmax_t size) {
  std::ofstream(path, std::ios::binary) << head;
  std::filesystem::resize_file(path, size);
}

struct TCase {
  std::string File;
  std::string Said;  // after "quarnel-batch: "
};

TEST_F(IntakeTest, WhatIsNoRegularFileIsRefusedAtOnceAndNeverRead) {
  ASSERT_EQ(mkfifo((Folder / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(Folder / "folder");
  std::filesystem::create_symlink("/dev/zero", Folder / "zero.png");
  std::filesystem::create_symlink("/dev/zero", Folder / "zero.state");
  std::filesystem::create_symlink("fifo", Folder / "fifo.png");
  const struct {
    std::string Option;
    std::string Noun;
    std::string Prefix;  // how the option says its file
  } options[] = {{"--replay", "picture or movie", "--replay cannot read "}, {"--resume", "state file", "--resume "}};
  for (const auto& option : options) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"folder", "a folder"}, {".", "a folder"},          {"fifo", "a FIFO (named pipe)"},
        {"fifo.png", "a FIFO (named pipe)"}, {"/dev/zero", "a device"}, {"zero.png", "a device"},
        {"zero.state", "a device"},
    };
    for (const auto& [file, what] : cases) {
      const TToolResult result = Run({option.Option, file, "--dump", "d.txt"}, Bounded);
      EXPECT_EQ(result.ExitCode, 2) << option.Option << " " << file << ": " << result.Err;
      const std::string said = "quarnel-batch: " + option.Prefix + file + ": ";
      EXPECT_EQ(result.Err.rfind(said + what + ", not a " + option.Noun + "\n", 0), 0u) << result.Err;
      EXPECT_FALSE(Exists("d.txt")) << file;
    }
  }
  // Nothing was read: a read of /dev/zero would have taken gigabytes.
  EXPECT_LT(ChildrenPeakKilobytes(), 200 * 1024);
}

TEST_F(IntakeTest, AFileLargerThanItsKindIsRefusedFromItsSizeAndALargeOneIsWalkedNotHeld) {
  ASSERT_EQ(Run({"--seed", "3", "--steps", "2", "--png", "run.png", "--save", "run.state"}).ExitCode, 0);
  const std::string png = Read("run.png");
  // Beyond the caps, with a valid start: refused before a byte is read.
  Sparse(Folder / "huge.png", png, MaxPictureFileBytes + 1);
  Sparse(Folder / "huge.state", Read("run.state"), MaxStateFileBytes + 1);
  // 2 GB within the caps: a PNG whose pixels (IDAT) claim nearly all of it,
  // stepped over unread; a state file of zeros, refused at its first line.
  std::string idat = png.substr(0, 8 + 25);
  const std::uint32_t length = 2'000'000'000u;
  for (const int shift : {24, 16, 8, 0}) idat += static_cast<char>(length >> shift);
  idat += "IDAT";
  Sparse(Folder / "large.png", idat, 2'000'000'000u + 40);
  Sparse(Folder / "large.state", "", 2'000'000'000u);
  const TCase cases[] = {
      {"--replay=huge.png", "--replay cannot read huge.png: " + std::to_string(MaxPictureFileBytes + 1) +
                                " bytes, more than a picture or movie can hold (" +
                                std::to_string(MaxPictureFileBytes) + " bytes at most)"},
      {"--resume=huge.state", "--resume huge.state: " + std::to_string(MaxStateFileBytes + 1) +
                                  " bytes, more than a state file can hold (" + std::to_string(MaxStateFileBytes) +
                                  " bytes at most)"},
      {"--replay=large.png", "large.png cannot be replayed: the PNG file is cut short"},
      {"--resume=large.state", "large.state: line 1: not a state file"},
  };
  for (const TCase& c : cases) {
    const TToolResult result = Run({c.File, "--dump", "d.txt"}, Bounded);
    EXPECT_EQ(result.ExitCode, 2) << c.File;
    EXPECT_EQ(result.Err.rfind("quarnel-batch: " + c.Said, 0), 0u) << result.Err;
  }
  EXPECT_FALSE(Exists("d.txt"));
  EXPECT_LT(ChildrenPeakKilobytes(), 200 * 1024);
}

// A picture repeats its run only where its link names the seed: without one
// the run would start from the clock, another run.
TEST_F(IntakeTest, APictureWhoseRunNamesNoSeedIsRefused) {
  ASSERT_EQ(Run({"--seed", "3", "--steps", "2", "--png", "run.png"}).ExitCode, 0);
  const std::string png = Read("run.png");
  const std::string link = "seed=3&decimal-symbol=.&steps=2";
  ASSERT_NE(png.find(link), std::string::npos);
  // The picture again with other texts: a PNG as another program would
  // write it, the texts after its header.
  for (const std::string& text : {std::string(), std::string("?"), std::string("steps=2"),
                                  std::string("decimal-symbol=.&steps=2")}) {
    const std::string start = png.substr(0, png.find("tEXtSoftware") - 4);
    std::string file = start;
    const auto chunk = [&file](const std::string& data) {
      std::ostringstream out;
      WritePngText(out, data.substr(0, data.find('\0')), data.substr(data.find('\0') + 1));
      file += out.str();
    };
    chunk(std::string("Quarnel run") + '\0' + text);
    file += png.substr(png.find("IDAT") - 4);
    std::ofstream(Folder / "noseed.png", std::ios::binary) << file;
    const TToolResult result = Run({"--replay", "noseed.png", "--dump", "d.txt"}, Bounded);
    EXPECT_EQ(result.ExitCode, 2) << text;
    EXPECT_EQ(result.Err.rfind("quarnel-batch: noseed.png cannot be replayed: its run names no seed", 0), 0u)
        << result.Err;
    EXPECT_FALSE(Exists("d.txt"));
  }
}

// The picture of a run whose step failed names that step: its replay fails
// there alike and ends with the same pixels and state.
TEST_F(IntakeTest, AFailedStepsPictureReplaysToThePixelsItShows) {
  const std::vector<std::vector<std::string>> failing = {
      {"--seed", "4", "--diffusion", "-3", "--steps", "2000"},              // in the recolouring
      {"--seed", "4", "--diffusion", "10", "--aging", "--steps", "900"},    // the same, with aging
      {"--seed", "4", "--diffusion", "1e300"},                              // in the diffusion
      {"--seed", "4", "--multiplier", "1e300", "--lattice", "40x30"},       // a gray out of range
  };
  for (const auto& run : failing) {
    const TToolResult original = Run(batch::testing::With(run, {"--png", "f.png", "--dump", "f.dump"}));
    ASSERT_EQ(original.ExitCode, 3) << original.Err;
    const TToolResult replay = Run({"--replay", "f.png", "--png", "r.png", "--dump", "r.dump"});
    EXPECT_EQ(replay.ExitCode, 3) << replay.Err;
    EXPECT_EQ(replay.Err, original.Err);
    EXPECT_EQ(Read("r.dump"), Read("f.dump"));
    EXPECT_EQ(Read("r.png"), Read("f.png"));
  }
}

}  // namespace
}  // namespace quarnel
