/*
 * Builds frame file names from a step and recognises names of that form, both from the same
 * prefix, suffix and least digit count.
 */
#include "batch/frame_names.h"

#include <cstdio>

namespace quarnel::batch {

namespace {
constexpr std::string_view Prefix = "frame-";
constexpr std::string_view Suffix = ".png";
constexpr std::size_t MinDigits = 8;
}  // namespace

std::string FrameFileName(std::int32_t step) {
  // Room enough for any 32-bit step: at most a sign, ten digits and the terminator.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(MinDigits), static_cast<int>(step));
  return std::string(Prefix) + digits + std::string(Suffix);
}

bool IsFrameFileName(std::string_view name) {
  if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) return false;
  const std::string_view digits = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
  // Eight digits are a minimum: step 123456789 gives nine, and its name is still recognised.
  return digits.size() >= MinDigits && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace quarnel::batch
