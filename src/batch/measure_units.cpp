#include "batch/measure_units.h"

#include <algorithm>
#include <iterator>

namespace quarnel::sweep {

namespace {

struct TMeasureUnit {
  std::string_view Measure;
  std::string_view Unit;
};

// Lengths are in cells, times in steps; the mean of touches_edge (0 or 1
// per run) is the fraction of a point's runs whose crystal reached the edge.
constexpr TMeasureUnit Units[] = {
    {"steps_run", "steps"},
    {"last_growth_step", "step"},
    {"stop_step", "step"},
    {"solid_cells", "cells"},
    {"perimeter", "cells"},
    {"perimeter_edges", "cell edges"},
    {"gyration_radius", "cells"},
    {"extent", "cells"},
    {"mass_dimension_from", "cells"},
    {"mass_dimension_to", "cells"},
    {"tips", "cells"},
    {"touches_edge", "fraction of runs"},
    {"tip_reach", "cells"},
    {"tip_velocity", "cells per step"},
};

}  // namespace

std::string_view MeasureUnit(std::string_view measure) {
  const auto at = std::ranges::find(Units, measure, &TMeasureUnit::Measure);
  return at == std::end(Units) ? std::string_view{} : at->Unit;
}

}  // namespace quarnel::sweep
