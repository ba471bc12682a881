#pragma once
// The chart as a PNG file, written alike by the window and the batch
// runner: the same state gives the same bytes.
#include <ostream>

#include "formats/png_chunks.h"

class QImage;
class QIODevice;

namespace quarnel {

class TChartPicture;
class TLatticePicture;

// An image as PNG. False when the encoder fails; a failing stream is the
// stream's to report.
bool WritePng(const QImage& image, QIODevice& device);
bool WritePng(const QImage& image, std::ostream& out);

// The lattice picture as it is, one pixel per picture pixel, at the
// resolution of its PNG file (formats/lattice_png.h): an image of its own, not
// sharing the picture's pixels, for the clipboard.
QImage LatticeFileImage(const TLatticePicture& picture);
// The resolution every PNG file of the program states, whatever the screen.
void SetFileResolution(QImage& image);

// What a chart draws, composed at one pixel per chart pixel in a chart
// picture's own look, as a repaint by the window system shows it.
QImage ChartFileImage(const TChartPicture& chart);
// With the texts (formats/png_chunks.h) after its header.
bool SaveChartPng(const TChartPicture& chart, QIODevice& device, const TPngTexts& texts = {});
bool SaveChartPng(const TChartPicture& chart, std::ostream& out, const TPngTexts& texts = {});

}  // namespace quarnel
