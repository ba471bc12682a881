/*
 * Draws the chart into a QImage in two parts: background, caption and scales in chart pixels
 * through a QPainter, then the framed data area with its lines in device pixels. A changed setting
 * marks the surroundings stale and recomposes at once, while a new size or pixel ratio waits for
 * the next composition. Elements gather undrawn until then, and redrawn parts are reported to the
 * screen in chart pixels.
 */
#include "render/chart/chart_picture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/chart/chart_layout.h"
#include "render/chart/scale_labels.h"
#include "render/chart/image_line.h"

namespace quarnel {

namespace {

// The map gives pixels in the units of `area`: chart pixels for the scales, device pixels for the
// lines.
TAxisMap ColumnMap(const TScaleProps& scale, const QRect& area) {
  return HorizontalMap(scale.RangeLow(), scale.RangeHigh(), {area.left(), area.top(), area.right(), area.bottom()});
}

// At the default size the area's rows run from 20 to 280, so with a range of 0 to 3000 the value
// 1500 lands on 280 − 1500 × 260 / 3000 = 150.
TAxisMap RowMap(const TScaleProps& scale, const QRect& area) {
  return VerticalMap(scale.RangeLow(), scale.RangeHigh(), {area.left(), area.top(), area.right(), area.bottom()});
}

void FillRect(QImage& image, const QRect& rect, QRgb color) {
  // The writes below go straight to memory, so the cut to the image must come first.
  const QRect r = rect & image.rect();
  if (r.isEmpty()) return;
  // One row by hand, the others copied from it: memcpy beats a fill loop.
  uchar* bits = image.bits();
  // The stride counts bytes: the row is found on the byte pointer, the column added after the cast
  // to pixels.
  const qsizetype stride = image.bytesPerLine();
  QRgb* first = reinterpret_cast<QRgb*>(bits + r.top() * stride) + r.left();
  std::fill(first, first + r.width(), color);
  for (int y = r.top() + 1; y <= r.bottom(); ++y) {
    std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), first, r.width() * sizeof(QRgb));
  }
}

}  // namespace

TChartPicture::TChartPicture(QSize size)
    : FScale1X(TScaleProps::Orientation::Horizontal, true, [this] { SettingsChanged(); }),
      FScale1Y(TScaleProps::Orientation::Vertical, true, [this] { SettingsChanged(); }),
      FCaption(QStringLiteral("entire potential")),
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
  // The entry already holds the start and the colour; it is turned into a line in place.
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
    Compose();
  }
}

void TChartPicture::ShowElements() {
  if (SurroundingsValid()) {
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
  // FImage keeps its old size until Compose; meanwhile ShowElements takes the full repaint.
  FSurroundingsDirty = true;
}

void TChartPicture::SetPixelRatio(qreal ratio) {
  FPixelRatio = ratio;
  FSurroundingsDirty = true;
}

QRect TChartPicture::DataArea() const {
  // Both corners belong to the rectangle: 369 × 320 gives columns 50 to 349 and rows 20 to 280.
  return QRect(QPoint(LRim(), TRim()),
               QPoint(FSize.width() - RRim(), FSize.height() - BRim()));
}

// The device pixels that cover a rectangle of chart pixels.
QRect TChartPicture::DeviceRect(const QRect& rect) const {
  // The edge after the last pixel is scaled, then stepped back by one, so that neighbouring
  // rectangles still meet without gap or overlap. At a ratio of 1.5, columns 50 to 349 become 75
  // to 524.
  return QRect(QPoint(qRound(rect.left() * FPixelRatio), qRound(rect.top() * FPixelRatio)),
               QPoint(qRound((rect.right() + 1) * FPixelRatio) - 1, qRound((rect.bottom() + 1) * FPixelRatio) - 1));
}

// --- Composition -------------------------------------------------------------

bool TChartPicture::SurroundingsValid() const {
  return !FSurroundingsDirty && !FImage.isNull() && FImage.size() == DeviceSize();
}

void TChartPicture::Compose() {
  if (FSize.isEmpty()) {
    // A null image also keeps SettingsChanged from repainting and ComposeDataArea from drawing.
    FImage = QImage();
    return;
  }
  // The ratio is compared too, as two ratios can round to one device size: 1 and 1.001 both give
  // 369 × 320.
  if (FImage.size() != DeviceSize() || FImage.devicePixelRatio() != FPixelRatio) {
    FImage = QImage(DeviceSize(), QImage::Format_RGB32);
    // The painter of the surroundings draws in chart pixels.
    FImage.setDevicePixelRatio(FPixelRatio);
    // A new QImage holds undefined pixels, so the background has to be filled again.
    FSurroundingsDirty = true;
  }
  // Outside the data area the picture keeps what was drawn there last, so
  // the caption and the scales are drawn only when they change: a plot's
  // repaint then costs no more than the data area.
  if (FSurroundingsDirty) ComposeSurroundings();
  ComposeDataArea(true);
}

void TChartPicture::ComposeSurroundings() {
  FImage.fill(FWindColor);
  {
    QPainter painter(&FImage);
    if (!FCaption.isEmpty()) {
      const int right = FSize.width() - RRim();
      const int top = TRim() + CaptionPosY();
      const QFontMetrics metrics(FCaptionFont);
      const int textWidth = metrics.horizontalAdvance(FCaption);
      painter.setFont(FCaptionFont);
      painter.setPen(FTextColor);
      // drawText takes the baseline, hence the ascent. `right` is the area's last column: a
      // caption 90 pixels wide starts at 349 + 1 − 90 = 260.
      painter.drawText(right + 1 - textWidth, top + metrics.ascent(), FCaption);
    }
    for (const TScaleProps* scale : {&FScale1X, &FScale1Y}) {
      if (scale->Visible()) DrawScale(painter, *scale);
    }
  }
  FSurroundingsDirty = false;
}

void TChartPicture::DrawScale(QPainter& painter, const TScaleProps& scale) {
  const QRect area = DataArea();
  if (area.isEmpty()) return;
  const QColor color = scale.ColorScale();
  const bool horizontal = scale.GetOrientation() == TScaleProps::Orientation::Horizontal;
  const TAxisMap map = horizontal ? ColumnMap(scale, area) : RowMap(scale, area);

  // Axis line right outside the frame; the two axes meet in the corner.
  const int axisRow = area.bottom() + 1;
  const int axisColumn = area.left() - 1;
  if (horizontal) {
    painter.fillRect(QRect(QPoint(axisColumn, axisRow), QPoint(area.right(), axisRow)), color);
  } else {
    painter.fillRect(QRect(QPoint(axisColumn, area.top()), QPoint(axisColumn, axisRow)), color);
  }
  // A range without a finite, nonzero width leaves the axis line bare.
  if (!map.Valid()) return;

  auto tick = [&](double value, int length) {
    const double at = std::nearbyint(map(value));
    // Written as a negation so that NaN fails as well; the bound keeps the conversion to int
    // defined. Such a tick is not drawn.
    if (!(at >= -1e6 && at <= 1e6)) return 0;
    const int p = static_cast<int>(at);
    if (horizontal) {
      painter.fillRect(QRect(p, axisRow + 1, 1, length), color);
    } else {
      painter.fillRect(QRect(axisColumn - length, p, length, 1), color);
    }
    return p;
  };

  const TScaleTicks ticks = scale.Ticks();
  for (double value : ticks.shortTicks) tick(value, ShortTick);

  painter.setFont(scale.Font());
  painter.setPen(color);
  const QFontMetrics metrics(scale.Font());
  std::vector<QString> texts;
  std::vector<TTickLabel> labels;
  for (double value : ticks.labelled) {
    texts.push_back(FormatTickLabel(value, ticks.decimals));
    // Texts and labels grow in step, so one index serves both.
    labels.push_back({tick(value, LongTick), metrics.horizontalAdvance(texts.back())});
  }
  for (const TPlacedLabel& label : PlaceLabels(horizontal, labels, metrics.capHeight())) {
    const QString& text = texts[label.Index];
    // With the axis on row 281 a long tick fills rows 282 to 286, two rows stay free and the
    // text's top is 289. Beside the vertical scale the text is right-aligned, and `High` is its
    // baseline.
    painter.drawText(horizontal ? QPoint(label.Low, axisRow + LongTick + LabelGap + 1 + metrics.ascent())
                                : QPoint(axisColumn - LongTick - LabelGap - labels[label.Index].TextWidth, label.High),
                     text);
  }
}

// In device pixels: the line raster draws pixel by pixel.
void TChartPicture::ComposeDataArea(bool withElements) {
  const QRect area = DeviceRect(DataArea());
  if (FImage.isNull() || area.isEmpty()) return;
  FillRect(FImage, area, ChartColor().rgb());
  // The frame stays one device pixel thick at every ratio. Lines are drawn after it and clipped to
  // the same rectangle, so they can cover it.
  const QRgb frame = ChartFrameColor().rgb();
  FillRect(FImage, QRect(area.topLeft(), area.topRight()), frame);
  FillRect(FImage, QRect(area.bottomLeft(), area.bottomRight()), frame);
  FillRect(FImage, QRect(area.topLeft(), area.bottomLeft()), frame);
  FillRect(FImage, QRect(area.topRight(), area.bottomRight()), frame);
  if (!withElements) return;

  const TAxisMap column = ColumnMap(FScale1X, area);
  const TAxisMap row = RowMap(FScale1Y, area);
  for (const TElement& element : FElements) {
    // A pen move only sets the drawing position, which no later element uses.
    if (element.Kind != TElement::TKind::Line) continue;
    if (!column.Valid() || !row.Valid()) continue;
    // Line width follows the ratio: 1.25 gives 1, 1.5 gives 2, and a ratio below one half still
    // gives 1.
    DrawClippedLine(FImage, area, column(element.X1), row(element.Y1), column(element.X2), row(element.Y2),
                    element.Color, Qt::SolidLine, std::max(1, qRound(FPixelRatio)));
  }
}

// --- Repaints ----------------------------------------------------------------

void TChartPicture::RepaintChart() {
  Compose();
  Show(QRect(QPoint(0, 0), FSize));
}

void TChartPicture::SettingsChanged() {
  // The mark stays set when nothing is repainted, so the next Compose catches up.
  FSurroundingsDirty = true;
  // Nothing to repaint while the constructor is still setting up.
  if (!FImage.isNull()) RepaintChart();
}

void TChartPicture::Show(const QRect& area) {
  if (FScreen != nullptr) FScreen->Show(area);
}

}  // namespace quarnel
