#pragma once
// A movie's bytes gathered in memory.
#include <cstddef>
#include <vector>

#include "formats/gif_movie.h"

namespace quarnel {

using TBytes = std::vector<unsigned char>;

inline TGifMovie::TSink Into(TBytes& bytes) {
  return [&bytes](const unsigned char* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
}

}  // namespace quarnel
