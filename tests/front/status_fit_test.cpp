/*
 * Checks how a status line is shortened to a given width. The width is measured by a function the
 * caller passes in, here a plain count of characters.
 */
#include <gtest/gtest.h>

#include "front/status_fit.h"

namespace quarnel {
namespace {

// Every character one unit wide; "…" is three bytes, one character.
int Characters(const std::string& text) {
  int count = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(StatusFit, WhatTheRunDoesGivesWayFirstThenTheEnd) {
  struct TCase {
    const char* Text;
    int Width;
    const char* Shown;
  };
  // The first text is exactly 30 wide and stays whole. In the third, cutting the first part down
  // to "running…" still leaves 54 characters, so " solid" goes too, which makes 49.
  const TCase cases[] = {
      {"stopped  ·  seed 5  ·  1 solid", 30, "stopped  ·  seed 5  ·  1 solid"},
      {"running at 20 steps per second, recording  ·  seed 5  ·  1 solid", 50,
       "running at 20 steps per…  ·  seed 5  ·  1 solid"},
      {"running at 20 steps per second  ·  seed 18446744073709551615  ·  10201 solid", 50,
       "running…  ·  seed 18446744073709551615  ·  10201…"},
      {"stopped: Invalid floating point operation in step 1", 30, "stopped: Invalid floating…"},
      {"overlong", 3, "…"},
  };
  for (const TCase& c : cases) {
    const std::string shown = FittedStatusText(c.Text, c.Width, Characters);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_LE(Characters(shown), c.Width);
  }
}

}  // namespace
}  // namespace quarnel
