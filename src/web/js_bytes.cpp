#include "web/js_bytes.h"

namespace quarnel {

emscripten::val JsBytes(std::string_view bytes) {
  // A copy: the view is of memory that may move or be given back.
  return emscripten::val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

std::string BytesOf(const emscripten::val& array) {
  std::string bytes(array["length"].as<std::size_t>(), '\0');
  emscripten::val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())))
      .call<void>("set", array);
  return bytes;
}

}  // namespace quarnel
