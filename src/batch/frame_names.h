#pragma once
// The file names of --frames: the step zero-padded to 8 digits, so that
// the frames of a run up to 99999999 steps sort in their order.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::batch {

// "frame-00000120.png" for step 120.
std::string FrameFileName(std::int32_t step);

// Whether a file name has the form FrameFileName gives.
bool IsFrameFileName(std::string_view name);

}  // namespace quarnel::batch
