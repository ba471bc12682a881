#include "model/version.h"

namespace quarnel {

std::string_view ProgramVersion() { return QUARNEL_VERSION; }

}  // namespace quarnel
