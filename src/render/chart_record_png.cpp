/*
 * Replays the recorded requests through a binding onto a fresh picture, which the overload taking
 * a picture then encodes.
 */
#include "render/chart_record_png.h"

#include "render/chart/chart_picture.h"
#include "render/chart_binding.h"
#include "render/png_file.h"

namespace quarnel {

bool SaveChartPng(const TChartRecord& chart, std::ostream& out, const TPngTexts& texts) {
  TChartPicture picture;
  TChartBinding binding(picture);
  chart.Replay(binding);
  return SaveChartPng(picture, out, texts);
}

}  // namespace quarnel
