/*
 * Joins a program's name to the version text held by the macro QUARNEL_VERSION.
 */
#include "model/version.h"

namespace quarnel {

std::string_view ProgramVersion() { return QUARNEL_VERSION; }

std::string VersionLine(std::string_view program) {
  return std::string(program) + " (Quarnel) " + std::string(ProgramVersion());
}

}  // namespace quarnel
