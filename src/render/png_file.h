#pragma once
// The pictures as PNG files, written alike by the window and the batch
// runner: the same state gives the same bytes.
#include <ostream>

class QImage;
class QIODevice;

namespace quarnel {

class TChartPicture;
class TLatticePicture;

// An image as PNG. False when the encoder fails; a failing stream is the
// stream's to report.
bool WritePng(const QImage& image, QIODevice& device);
bool WritePng(const QImage& image, std::ostream& out);

// The lattice picture as it is, one PNG pixel per picture pixel, at a fixed
// resolution: an image of its own, not sharing the picture's pixels.
QImage LatticeFileImage(const TLatticePicture& picture);
bool SaveLatticePng(const TLatticePicture& picture, QIODevice& device);
bool SaveLatticePng(const TLatticePicture& picture, std::ostream& out);

// What a chart draws, composed at one pixel per chart pixel in a chart
// picture's own look, as a repaint by the window system shows it.
QImage ChartFileImage(const TChartPicture& chart);
bool SaveChartPng(const TChartPicture& chart, QIODevice& device);
bool SaveChartPng(const TChartPicture& chart, std::ostream& out);

}  // namespace quarnel
