#pragma once
// The unit of each measure of a run's summary, for the axes of the
// experiment's plots; a measure without one (a count's dimensionless
// ratio, a fit's R²) has none.
#include <string_view>

namespace quarnel::sweep {

// "cells", "steps", ...; empty for a measure without a unit.
std::string_view MeasureUnit(std::string_view measure);

}  // namespace quarnel::sweep
