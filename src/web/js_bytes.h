#pragma once
// Bytes between C++ and the page's JavaScript as one block copy each way:
// embind's own conversion of a Uint8Array to std::string goes byte by
// byte in JavaScript, which for a run's image is a good part of taking a
// step in.
#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace quarnel {

// A Uint8Array of its own holding the bytes.
emscripten::val JsBytes(std::string_view bytes);
// The bytes of a Uint8Array.
std::string BytesOf(const emscripten::val& array);

}  // namespace quarnel
