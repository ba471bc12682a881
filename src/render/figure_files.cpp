/*
 * Runs one figure's Draw callback on a raster image or an SVG generator and returns the bytes from
 * memory. Both paths lay a white ground, turn on antialiasing and end the painter before reading
 * the result. The PNG gets its texts inserted after encoding, while the SVG takes title and
 * description through the generator; figure.Texts reaches the PNG alone.
 */
#include "render/figure_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <string_view>

#include "model/version.h"
#include "render/png_file.h"

namespace quarnel {

std::optional<std::string> FigurePng(const TFigure& figure) {
  QImage image(figure.Size, QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  SetFileResolution(image);
  // A new QImage has uninitialised pixels, so the ground must be filled before anything is drawn.
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    if (!painter.isActive()) return std::nullopt;
    painter.setRenderHint(QPainter::Antialiasing);
    figure.Draw(painter);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!WritePng(image, buffer)) return std::nullopt;
  TPngTexts texts{{"Title", figure.Title},
                  {"Description", figure.Description},
                  {"Software", "Quarnel " + std::string(ProgramVersion())}};
  texts.insert(texts.end(), figure.Texts.begin(), figure.Texts.end());
  // A PNG's texts are Latin-1; what it cannot hold reads "?".
  for (auto& [keyword, text] : texts) text = QString::fromStdString(text).toLatin1().toStdString();
  return WithPngTexts(std::string_view(png.constData(), static_cast<std::size_t>(png.size())), texts);
}

std::optional<std::string> FigureSvg(const TFigure& figure) {
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(figure.Size);
  generator.setViewBox(QRect(QPoint(0, 0), figure.Size));
  // Qt's resolution without a screen, as the PNG has it: text sizes in
  // pixels come out as the same user units.
  generator.setResolution(96);
  generator.setTitle(QString::fromStdString(figure.Title));
  generator.setDescription(QString::fromStdString(figure.Description));
  {
    // The generator finishes the document when painting ends, so svg is complete only once this
    // scope has closed.
    QPainter painter(&generator);
    if (!painter.isActive()) return std::nullopt;
    painter.fillRect(QRect(QPoint(0, 0), figure.Size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    figure.Draw(painter);
  }
  return std::string(svg.constData(), static_cast<std::size_t>(svg.size()));
}

}  // namespace quarnel
