/*
 * Copies the text byte by byte in one pass, so an entity already in the input has its & escaped
 * again.
 */
#include "front/html_text.h"

namespace quarnel {

std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace quarnel
