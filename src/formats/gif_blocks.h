#pragma once
// The marks of a GIF file's blocks, for its writer and its reader.
#include <cstdint>
#include <string_view>

namespace quarnel::gif {

inline constexpr std::string_view Signature87 = "GIF87a";
inline constexpr std::string_view Signature89 = "GIF89a";
inline constexpr std::uint8_t ExtensionIntroducer = 0x21;
inline constexpr std::uint8_t GraphicControlLabel = 0xF9;
inline constexpr std::uint8_t CommentLabel = 0xFE;
inline constexpr std::uint8_t ImageSeparator = 0x2C;
inline constexpr std::uint8_t Trailer = 0x3B;
// A packed byte's flag of a colour table after its block.
inline constexpr std::uint8_t ColourTableFlag = 0x80;

}  // namespace quarnel::gif
