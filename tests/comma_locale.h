#pragma once
// A locale whose decimal symbol is a comma, for the tests that must show
// that no global locale leaks into the conversions. Systems without one
// installed get one built with localedef into a folder of the test's own.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quarnel::testing {

constexpr const char* CommaLocaleName = "de_DE.UTF-8";

// Builds the locale into folder/de_DE.UTF-8; folder is then the LOCPATH to
// use. False when localedef or its locale sources are missing.
inline bool BuildCommaLocale(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / CommaLocaleName).string() +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace quarnel::testing
