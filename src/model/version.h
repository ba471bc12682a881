#pragma once
// The program's version, one for every program and file (the project's,
// set in the top CMakeLists.txt).
#include <string_view>

namespace quarnel {

std::string_view ProgramVersion();

}  // namespace quarnel
