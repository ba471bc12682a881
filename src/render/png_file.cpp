#include "render/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImage>

#include <new>
#include <string>
#include <string_view>

#include "render/chart/chart_picture.h"
#include "render/picture_image.h"

namespace quarnel {

namespace {

// Qt's encoders write to a device; this one passes the bytes on to a stream.
class TStreamDevice : public QIODevice {
 public:
  explicit TStreamDevice(std::ostream& out) : FOut(out) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    return FOut.write(data, static_cast<std::streamsize>(size)) ? size : -1;
  }

 private:
  std::ostream& FOut;
};

}  // namespace

QImage LatticeFileImage(const TLatticePicture& picture) {
  QImage image = PictureImage(picture).copy();
  // Qt answers a failed allocation with a null image, which would then fail
  // as an encoder; it is memory that ran out.
  if (image.isNull()) throw std::bad_alloc();
  SetFileResolution(image);
  return image;
}

void SetFileResolution(QImage& image) {
  // Qt's resolution without a screen, 100 dots per inch, also when a chart
  // picture has brought one up: the same run always writes the same file.
  constexpr int DotsPerMeter = 3937;
  image.setDotsPerMeterX(DotsPerMeter);
  image.setDotsPerMeterY(DotsPerMeter);
}

bool WritePng(const QImage& image, QIODevice& device) { return image.save(&device, "PNG"); }

bool WritePng(const QImage& image, std::ostream& out) {
  TStreamDevice device(out);
  return WritePng(image, device);
}

QImage ChartFileImage(const TChartPicture& chart) {
  TChartPicture copy(chart.Size());
  copy.TakeDrawing(chart);
  copy.Compose();
  return copy.Image();
}

bool SaveChartPng(const TChartPicture& chart, QIODevice& device, const TPngTexts& texts) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!WritePng(ChartFileImage(chart), buffer)) return false;
  const std::string file = WithPngTexts(std::string_view(png.constData(), static_cast<std::size_t>(png.size())), texts);
  return device.write(file.data(), static_cast<qint64>(file.size())) == static_cast<qint64>(file.size());
}

bool SaveChartPng(const TChartPicture& chart, std::ostream& out, const TPngTexts& texts) {
  TStreamDevice device(out);
  return SaveChartPng(chart, device, texts);
}

}  // namespace quarnel
