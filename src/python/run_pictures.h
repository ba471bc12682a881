#pragma once
// The pictures of a run as the other front ends write them, for a notebook's
// display and for the files Python writes: the lattice picture and the chart
// as the bytes of quarnel-batch --png and --chart-png, each holding its run.
#include <string>

#include "model/session.h"

namespace quarnel::python {

std::string LatticePngBytes(const TSession& run);
// Starts Qt's offscreen text drawing in the process the first time.
std::string ChartPngBytes(const TSession& run);
// The lattice picture, the chart beside it and the window's status line
// below, for a notebook's output cell (pictures as data: URLs).
std::string HtmlView(const TSession& run);

}  // namespace quarnel::python
