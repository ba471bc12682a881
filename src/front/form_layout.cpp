/*
 * Searches the form's table first, then the status band's; a name found in neither throws
 * std::out_of_range rather than returning a placeholder.
 */
#include "front/form_layout.h"

#include <stdexcept>
#include <string>

namespace quarnel {

const TComponentInfo& Component(std::string_view name) {
  for (const TComponentInfo& component : FormComponents) {
    if (component.Name == name) return component;
  }
  for (const TComponentInfo& component : StatusBand) {
    if (component.Name == name) return component;
  }
  throw std::out_of_range("no component named " + std::string(name));
}

}  // namespace quarnel
