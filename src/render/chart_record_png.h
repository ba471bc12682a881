#pragma once
// The chart of a run without a window (quarnel-batch, the Python module):
// its requests drawn on a chart picture of the window's size, as a repaint
// by the window system shows it, then saved as the window saves its chart.
#include <ostream>

#include "formats/png_chunks.h"
#include "model/chart_record.h"

namespace quarnel {

// Drawing its text needs a QGuiApplication (render/text_drawing.h). False
// when the encoder fails.
bool SaveChartPng(const TChartRecord& chart, std::ostream& out, const TPngTexts& texts = {});

}  // namespace quarnel
