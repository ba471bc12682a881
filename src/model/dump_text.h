#pragma once
// The dump of a run's state: every cell's exact numbers as text, so that
// runs on different machines, or by different front ends, can be compared
// line by line. quarnel-batch --dump writes it, and so does model_dump on
// other processors.
#include <ostream>

#include "model/simulation.h"

namespace quarnel {

// "steps <StepCount>", then one line per cell in scan order (rows outer):
// "cell <column> <row> <state> <potential as %La> <BirthStep> <Age>
// <GrayLevel>".
void WriteDump(std::ostream& out, const TSimulation& simulation);

}  // namespace quarnel
