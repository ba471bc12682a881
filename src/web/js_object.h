#pragma once
// A plain JavaScript object of named values, for the page's layouts.
#include <emscripten/val.h>

#include <initializer_list>
#include <utility>

namespace quarnel {

inline emscripten::val JsObject(std::initializer_list<std::pair<const char*, emscripten::val>> fields) {
  emscripten::val object = emscripten::val::object();
  for (const auto& [name, value] : fields) object.set(name, value);
  return object;
}

}  // namespace quarnel
