#pragma once
// One cell in words, as the status lines of the window and the page show
// the cell under the mouse.
#include <cstdint>
#include <string>

#include "model/simulation.h"

namespace quarnel {

// "cell 3, 4: solid, potential 0.12345, age 7"; empty outside the lattice.
std::string CellText(const TSimulation& simulation, std::int32_t column, std::int32_t row);

}  // namespace quarnel
