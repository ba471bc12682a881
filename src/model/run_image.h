#pragma once
// A run between two steps as bytes for another copy of this same program
// (the page runs its steps on a second thread that shares no memory with
// the first): everything a state file holds, in the program's own layout,
// so that it costs a copy, not a conversion. Not a file format: the bytes
// are only read by the build that wrote them.
#include <string>
#include <string_view>

#include "model/state_file.h"

namespace quarnel {

std::string RunImage(const TSavedState& state);

// Throws std::invalid_argument for bytes RunImage did not write.
TSavedState ReadRunImage(std::string_view image);

}  // namespace quarnel
