/*
 * Composes the chart into a QImage in two parts: the surroundings (background, caption, scales),
 * redrawn when marked dirty, and the data area, refilled at each composition. Elements stay in
 * data values and are mapped to pixels as they are drawn, so a new range or size needs no change
 * to the store. Most setters mark the surroundings and repaint at once; Resize and SetPixelRatio
 * just mark them for the next composition. Layout is reckoned in chart pixels, while the data area
 * is filled and its lines drawn in device pixels.
 */
#include "render/chart/chart_picture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/chart/chart_layout.h"
#include "render/chart/chart_surroundings.h"
#include "render/chart/image_line.h"

namespace quarnel {

namespace {

// QRect's right() and bottom() are the last pixels inside it, so the box includes both its ends.
TPixelBox AreaBox(const QRect& area) { return {area.left(), area.top(), area.right(), area.bottom()}; }

TAxisMap ColumnMap(const TScaleProps& scale, const QRect& area) {
  return HorizontalMap(scale.RangeLow(), scale.RangeHigh(), AreaBox(area));
}

// With rows 20 to 280 and a range of 0 to 3000, the value 1500 lands on 280 − 1500 × 260 / 3000 =
// row 150.
TAxisMap RowMap(const TScaleProps& scale, const QRect& area) {
  return VerticalMap(scale.RangeLow(), scale.RangeHigh(), AreaBox(area));
}

// A font as the chart's layout measures it.
TChartFont Measured(const QFont& font) {
  const QFontMetrics metrics(font);
  // The metrics are captured by value because the function is called after this one has returned.
  return {[metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
          metrics.ascent(), metrics.capHeight()};
}

// Writes the image's memory directly, so it takes device pixels and needs a format of four bytes a
// pixel.
void FillRect(QImage& image, const QRect& rect, QRgb color) {
  // Clipping keeps the writes below within the image's memory.
  const QRect r = rect & image.rect();
  if (r.isEmpty()) return;
  // One row by hand, the others copied from it: memcpy beats a fill loop.
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  // The stride counts bytes, so the row is added before the cast and the column, in pixels, after
  // it.
  QRgb* first = reinterpret_cast<QRgb*>(bits + r.top() * stride) + r.left();
  std::fill(first, first + r.width(), color);
  for (int y = r.top() + 1; y <= r.bottom(); ++y) {
    std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), first, r.width() * sizeof(QRgb));
  }
}

}  // namespace

// The scales' callbacks hold this object's address, so it must stay where it was made. Composing
// measures and draws text, which needs a QGuiApplication to exist already.
TChartPicture::TChartPicture(QSize size)
    : FScale1X(TScaleProps::Orientation::Horizontal, true, [this] { SettingsChanged(); }),
      FScale1Y(TScaleProps::Orientation::Vertical, true, [this] { SettingsChanged(); }),
      FCaption(QString::fromUtf8(ChartCaption.data(), static_cast<qsizetype>(ChartCaption.size()))),
      FWindColor(QGuiApplication::palette().color(QPalette::Button)),
      FCaptionFont(DefaultChartFont()),
      FSize(size) {
  Compose();
}

// --- Elements ------------------------------------------------------------

void TChartPicture::SetActiveLayer(int layer) {
  if (layer == 1 || layer == 2) RepaintChart();
}

void TChartPicture::AddPenMove(double x, double y) {
  TElement element;
  element.X1 = x;
  element.Y1 = y;
  element.Color = FDataColor.rgb();
  FElements.push_back(element);
}

void TChartPicture::AddLine(double x1, double y1, double x2, double y2) {
  AddPenMove(x1, y1);
  // Turns the entry just added into the line, so a line takes one element and has its colour
  // frozen in the same place as a pen move.
  TElement& element = FElements.back();
  element.Kind = TElement::TKind::Line;
  element.X2 = x2;
  element.Y2 = y2;
}

void TChartPicture::ClearElements() {
  FElements.clear();
  // The picture only: the screen changes at the next repaint.
  if (SurroundingsValid()) {
    ComposeDataArea(false);
  } else {
    // Draws no elements either, as the store has been emptied first.
    Compose();
  }
}

void TChartPicture::ShowElements() {
  if (SurroundingsValid()) {
    // The surroundings are unchanged, so the screen is told of the data area alone.
    ComposeDataArea(true);
    Show(DataArea());
  } else {
    RepaintChart();
  }
}

void TChartPicture::TakeDrawing(const TChartPicture& other) {
  FElements = other.FElements;
  FCaption = other.FCaption;
  FScale1X.TakeSettings(other.FScale1X);
  FScale1Y.TakeSettings(other.FScale1Y);
}

// --- Settings --------------------------------------------------------------

void TChartPicture::SetCaption(const QString& caption) {
  FCaption = caption;
  SettingsChanged();
}

void TChartPicture::SetWindColor(const QColor& color) {
  FWindColor = color;
  SettingsChanged();
}

void TChartPicture::SetTextColor(const QColor& color) {
  FTextColor = color;
  SettingsChanged();
}

void TChartPicture::SetCaptionFont(const QFont& font) {
  FCaptionFont = font;
  SettingsChanged();
}

void TChartPicture::Resize(QSize size) {
  FSize = size;
  // Makes SurroundingsValid false, so the next ClearElements or ShowElements goes through a full
  // Compose.
  FSurroundingsDirty = true;
}

void TChartPicture::SetPixelRatio(qreal ratio) {
  FPixelRatio = ratio;
  FSurroundingsDirty = true;
}

QRect TChartPicture::DataArea() const {
  // Both corners are included: a chart of 369 × 320 has columns 50 to 349 and rows 20 to 280.
  return QRect(QPoint(LRim(), TRim()),
               QPoint(FSize.width() - RRim(), FSize.height() - BRim()));
}

// The device pixels that cover a rectangle of chart pixels.
QRect TChartPicture::DeviceRect(const QRect& rect) const {
  // The far edge is one less than where the next chart pixel starts, so neighbouring rectangles
  // neither overlap nor leave a gap. At a ratio of 1.5, columns 50 to 349 become 75 to 524.
  return QRect(QPoint(qRound(rect.left() * FPixelRatio), qRound(rect.top() * FPixelRatio)),
               QPoint(qRound((rect.right() + 1) * FPixelRatio) - 1, qRound((rect.bottom() + 1) * FPixelRatio) - 1));
}

// --- Composition -------------------------------------------------------------

bool TChartPicture::SurroundingsValid() const {
  return !FSurroundingsDirty && !FImage.isNull() && FImage.size() == DeviceSize();
}

void TChartPicture::Compose() {
  if (FSize.isEmpty()) {
    FImage = QImage();
    return;
  }
  // The ratio is compared too, since close ratios can round to the same device size. A new QImage
  // starts with undefined pixels, so its surroundings must be drawn.
  if (FImage.size() != DeviceSize() || FImage.devicePixelRatio() != FPixelRatio) {
    FImage = QImage(DeviceSize(), QImage::Format_RGB32);
    // The painter of the surroundings draws in chart pixels.
    FImage.setDevicePixelRatio(FPixelRatio);
    FSurroundingsDirty = true;
  }
  // Outside the data area the picture keeps what was drawn there last, so
  // the caption and the scales are drawn only when they change: a plot's
  // repaint then costs no more than the data area.
  if (FSurroundingsDirty) ComposeSurroundings();
  // Comes last because the surroundings' fill covers the whole image, data area included.
  ComposeDataArea(true);
}

void TChartPicture::ComposeSurroundings() {
  FImage.fill(FWindColor);
  {
    // Ends with this block, before ComposeDataArea writes to the image's memory.
    QPainter painter(&FImage);
    if (!FCaption.isEmpty()) {
      const TChartText caption = PlaceCaption(AreaBox(DataArea()), FCaption.toStdString(), Measured(FCaptionFont));
      painter.setFont(FCaptionFont);
      painter.setPen(FTextColor);
      painter.drawText(caption.X, caption.Baseline, FCaption);
    }
    for (const TScaleProps* scale : {&FScale1X, &FScale1Y}) {
      if (scale->Visible()) DrawScale(painter, *scale);
    }
  }
  FSurroundingsDirty = false;
}

void TChartPicture::DrawScale(QPainter& painter, const TScaleProps& scale) {
  const QColor color = scale.ColorScale();
  const TScaleDrawing drawing =
      LayOutScale(scale.GetOrientation() == TScaleProps::Orientation::Horizontal, AreaBox(DataArea()),
                  scale.RangeLow(), scale.RangeHigh(), scale.Ticks(), Measured(scale.Font()),
                  QLocale().decimalPoint().toStdString());
  for (const TChartRect& rect : drawing.Rects) painter.fillRect(QRect(rect.Left, rect.Top, rect.Width, rect.Height), color);
  painter.setFont(scale.Font());
  painter.setPen(color);
  for (const TChartText& label : drawing.Labels) {
    painter.drawText(QPoint(label.X, label.Baseline), QString::fromStdString(label.Text));
  }
}

// In device pixels: the line raster draws pixel by pixel.
void TChartPicture::ComposeDataArea(bool withElements) {
  const QRect area = DeviceRect(DataArea());
  if (FImage.isNull() || area.isEmpty()) return;
  FillRect(FImage, area, ChartColor().rgb());
  const QRgb frame = ChartFrameColor().rgb();
  // Each side is a rectangle one device pixel thick, whatever the pixel ratio.
  FillRect(FImage, QRect(area.topLeft(), area.topRight()), frame);
  FillRect(FImage, QRect(area.bottomLeft(), area.bottomRight()), frame);
  FillRect(FImage, QRect(area.topLeft(), area.bottomLeft()), frame);
  FillRect(FImage, QRect(area.topRight(), area.bottomRight()), frame);
  if (!withElements) return;

  // Built from the device rectangle, so data values map straight to device pixels.
  const TAxisMap column = ColumnMap(FScale1X, area);
  const TAxisMap row = RowMap(FScale1Y, area);
  for (const TElement& element : FElements) {
    // A pen move only sets the drawing position, which no later element uses.
    if (element.Kind != TElement::TKind::Line) continue;
    // A range that maps nothing leaves the data area blank within its frame.
    if (!column.Valid() || !row.Valid()) continue;
    // The width follows the ratio but never falls to 0: 1.25 gives 1, 1.5 gives 2.
    DrawClippedLine(FImage, area, column(element.X1), row(element.Y1), column(element.X2), row(element.Y2),
                    element.Color, Qt::SolidLine, std::max(1, qRound(FPixelRatio)));
  }
}

// --- Repaints ----------------------------------------------------------------

void TChartPicture::RepaintChart() {
  Compose();
  Show(QRect(QPoint(0, 0), FSize));
}

// Called by the setters here and by the scales' callbacks. Without the mark, Compose would keep
// the old caption and scales.
void TChartPicture::SettingsChanged() {
  FSurroundingsDirty = true;
  // Nothing to repaint while the constructor is still setting up.
  if (!FImage.isNull()) RepaintChart();
}

void TChartPicture::Show(const QRect& area) {
  if (FScreen != nullptr) FScreen->Show(area);
}

}  // namespace quarnel
