#pragma once
// The program's version, one for every program and file (the project's,
// set in the top CMakeLists.txt).
#include <string>
#include <string_view>

namespace quarnel {

std::string_view ProgramVersion();

// What a program's --version prints, as GNU programs write it:
// "quarnel-batch (Quarnel) 0.9.0".
std::string VersionLine(std::string_view program);

}  // namespace quarnel
