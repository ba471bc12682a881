// The text shown for an error: the message and, after most characters, a
// full stop.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/errors.h"

namespace quarnel {
namespace {

TEST(ErrorBoxText, AddsAFullStopAfterCharactersBeyondTheDot) {
  const std::pair<std::string, std::string> cases[] = {
      {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
      {"'' is not a valid floating point value", "'' is not a valid floating point value."},
      {"ends with a stop.", "ends with a stop."},
      {"ends with a dash -", "ends with a dash -"},      // '-' sorts before '.'
      {"ends with a bang!", "ends with a bang!"},
      {"ends with a slash /", "ends with a slash /."},  // '/' sorts after '.'
      {"ends with a digit 0", "ends with a digit 0."},
      {"ends in \xC3\xA9", "ends in \xC3\xA9."},        // bytes of UTF-8 sort after ASCII
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

}  // namespace
}  // namespace quarnel
