#pragma once
// The potential chart drawn from the requests a run made of it.
#include <ostream>
#include <vector>

#include "batch/batch_run.h"

namespace quarnel::batch {

// Replays the requests on a chart picture of the window's size and saves
// the picture that a repaint by the window system shows. Drawing its text
// needs a QGuiApplication. False when the encoder fails.
bool SaveChartPng(const std::vector<TChartRequest>& requests, std::ostream& out);

}  // namespace quarnel::batch
