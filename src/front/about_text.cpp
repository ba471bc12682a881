/*
 * Joins the program's version and a fixed description into one text, with a blank line between the
 * two.
 */
#include "front/about_text.h"

#include "model/version.h"

namespace quarnel {

std::string AboutText() {
  return "Quarnel " + std::string(ProgramVersion()) +
         "\n\nGrows a crystal from an undercooled melt with a two-dimensional cellular automaton. The window, the "
         "page, quarnel-batch and the Python module run the same model, bit for bit.";
}

}  // namespace quarnel
