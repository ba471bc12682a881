#include "ui/chart/line_chart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/chart/line_raster.h"

namespace quarnel {

namespace {

// Scale geometry in pixels, measured outwards from the data area's frame.
// The axis line lies right outside the frame; ticks continue beyond it.
constexpr int kLongTick = 5;
constexpr int kShortTick = 2;
constexpr int kLabelGap = 2;      // between a long tick's end and its label
constexpr int kLabelSpacing = 4;  // least room between two labels

// Data value to pixel along one axis: origin + (v − low) × span / (high − low),
// in this order of operations, so that a point lands where the chart's
// mapping rule puts it before rounding.
struct AxisMap {
  AxisMap(const TScaleProps& scale, double origin, double span)
      : low(scale.RangeLow()), width(scale.RangeHigh() - scale.RangeLow()), origin(origin), span(span) {}

  // A range that collapsed in floating point, or overflowed, maps nothing.
  bool Valid() const { return width != 0.0 && std::isfinite(width); }
  double operator()(double v) const { return origin + (v - low) * span / width; }

  double low;
  double width;
  double origin;
  double span;
};

AxisMap HorizontalMap(const TScaleProps& scale, const QRect& area) {
  return AxisMap(scale, area.left(), area.right() - area.left());
}

// Rows grow downwards: the low end of the range sits on the bottom row.
AxisMap VerticalMap(const TScaleProps& scale, const QRect& area) {
  return AxisMap(scale, area.bottom(), -(area.bottom() - area.top()));
}

void FillRect(QImage& image, const QRect& rect, QRgb color) {
  const QRect r = rect & image.rect();
  if (r.isEmpty()) return;
  // One row by hand, the others copied from it: memcpy beats a fill loop.
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  QRgb* first = reinterpret_cast<QRgb*>(bits + r.top() * stride) + r.left();
  std::fill(first, first + r.width(), color);
  for (int y = r.top() + 1; y <= r.bottom(); ++y) {
    std::memcpy(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), first, r.width() * sizeof(QRgb));
  }
}

}  // namespace

TLineChart::TLineChart(QWidget* parent)
    : QWidget(parent),
      scale1X_(TScaleProps::Orientation::Horizontal, true, [this] { SettingsChanged(); }),
      scale1Y_(TScaleProps::Orientation::Vertical, true, [this] { SettingsChanged(); }),
      scale2X_(TScaleProps::Orientation::Horizontal, false, [this] { SettingsChanged(); }),
      scale2Y_(TScaleProps::Orientation::Vertical, false, [this] { SettingsChanged(); }),
      caption_(QStringLiteral("entire potential")) {
  // Every pixel comes from the picture: Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(DefaultChartFont());
  scale2X_.SetColorScale(QColor(0x80, 0x00, 0x00));
  scale2Y_.SetColorScale(QColor(0x80, 0x00, 0x00));
  resize(369, 320);
  ComposeChart();
}

TLineChart::~TLineChart() = default;

TScaleProps* TLineChart::ScaleXOfLayer(int layer) { return layer == 2 ? &scale2X_ : &scale1X_; }

TScaleProps* TLineChart::ScaleYOfLayer(int layer) { return layer == 2 ? &scale2Y_ : &scale1Y_; }

// --- Elements ------------------------------------------------------------

void TLineChart::SetActiveLayer(int layer) {
  if (layer != 1 && layer != 2) return;
  activeLayer_ = layer;
  if (autoRedraw_) RepaintChart();
}

void TLineChart::AddPenMove(double x, double y) {
  if (elements_.size() == elements_.capacity()) elements_.reserve(elements_.capacity() + allocSize_);
  TElement e;
  e.kind = TElement::Kind::PenMove;
  e.x1 = x;
  e.y1 = y;
  e.color = dataColor_.rgb();
  e.penStyle = penStyle_;
  e.lineWidth = lineWidth_;
  e.elementClass = classDefault_;
  e.layer = activeLayer_;
  elements_.push_back(e);
}

void TLineChart::AddLine(double x1, double y1, double x2, double y2) {
  AddPenMove(x1, y1);
  TElement& e = elements_.back();
  e.kind = TElement::Kind::Line;
  e.x2 = x2;
  e.y2 = y2;
}

void TLineChart::ClearElements() {
  elements_.clear();
  // Off screen only: the screen changes at the next repaint.
  if (SurroundingsValid()) {
    ComposeDataArea(false);
  } else {
    ComposeChart();
  }
}

void TLineChart::ShowElements() {
  if (autoRedraw_ && SurroundingsValid()) {
    ComposeDataArea(true);
    Show(DataArea());
  } else {
    RepaintChart();
  }
}

// --- Settings --------------------------------------------------------------

void TLineChart::SetCaption(const QString& caption) {
  caption_ = caption;
  SettingsChanged();
}

void TLineChart::SetCaptionPos(int x, int y) {
  captionPosX_ = x;
  captionPosY_ = y;
  SettingsChanged();
}

void TLineChart::SetRims(int left, int right, int top, int bottom) {
  lRim_ = left;
  rRim_ = right;
  tRim_ = top;
  bRim_ = bottom;
  SettingsChanged();
}

void TLineChart::SetShadowWidth(int width) {
  shadowWidth_ = std::max(width, 0);
  SettingsChanged();
}

QColor TLineChart::WindColor() const {
  return windColor_.isValid() ? windColor_ : palette().color(QPalette::Button);
}

void TLineChart::SetWindColor(const QColor& color) {
  windColor_ = color;
  SettingsChanged();
}

void TLineChart::SetChartColor(const QColor& color) {
  chartColor_ = color;
  SettingsChanged();
}

void TLineChart::SetChartFrameColor(const QColor& color) {
  chartFrameColor_ = color;
  SettingsChanged();
}

QRect TLineChart::DataArea() const {
  return QRect(QPoint(lRim_, tRim_),
               QPoint(width() - rRim_ - shadowWidth_, height() - bRim_ - shadowWidth_));
}

// --- Composition -------------------------------------------------------------

bool TLineChart::SurroundingsValid() const {
  return !surroundingsDirty_ && !picture_.isNull() && picture_.size() == size();
}

void TLineChart::ComposeChart() {
  if (width() <= 0 || height() <= 0) {
    picture_ = QImage();
    return;
  }
  if (picture_.size() != size()) {
    picture_ = QImage(size(), QImage::Format_RGB32);
    surroundingsDirty_ = true;
  }
  // Outside the data area the picture keeps what was drawn there last, so
  // the caption and the scales are drawn only when they change: a plot's
  // repaint then costs no more than the data area.
  if (surroundingsDirty_) ComposeSurroundings();
  ComposeDataArea(true);
}

void TLineChart::ComposeSurroundings() {
  picture_.fill(WindColor());
  {
    QPainter painter(&picture_);
    if (!caption_.isEmpty()) {
      const int right = width() - rRim_ - shadowWidth_ + captionPosX_;
      const int top = tRim_ + captionPosY_;
      const QFontMetrics metrics(font());
      const int textWidth = metrics.horizontalAdvance(caption_);
      painter.setFont(font());
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(right + 1 - textWidth, top + metrics.ascent(), caption_);
    }
    for (const TScaleProps* scale : {&scale1X_, &scale1Y_, &scale2X_, &scale2Y_}) {
      if (scale->Visible()) DrawScale(painter, *scale);
    }
  }
  surroundingsDirty_ = false;
}

void TLineChart::DrawScale(QPainter& painter, const TScaleProps& scale) {
  const QRect area = DataArea();
  if (area.isEmpty()) return;
  const QColor color = scale.ColorScale();
  const bool horizontal = scale.GetOrientation() == TScaleProps::Orientation::Horizontal;
  const AxisMap map = horizontal ? HorizontalMap(scale, area) : VerticalMap(scale, area);

  // Axis line right outside the frame; the two axes meet in the corner.
  const int axisRow = area.bottom() + 1;
  const int axisColumn = area.left() - 1;
  if (horizontal) {
    painter.fillRect(QRect(QPoint(axisColumn, axisRow), QPoint(area.right(), axisRow)), color);
  } else {
    painter.fillRect(QRect(QPoint(axisColumn, area.top()), QPoint(axisColumn, axisRow)), color);
  }
  if (!map.Valid()) return;

  auto tick = [&](double value, int length) {
    const double at = std::nearbyint(map(value));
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
  for (double value : ticks.shortTicks) tick(value, kShortTick);

  painter.setFont(scale.Font());
  painter.setPen(color);
  const QFontMetrics metrics(scale.Font());
  // Labels that would run into the one before are left out.
  bool first = true;
  int lastLow = 0;
  int lastHigh = 0;
  for (double value : ticks.labelled) {
    const int p = tick(value, kLongTick);
    const QString text = FormatTickLabel(value, ticks.decimals);
    const int textWidth = metrics.horizontalAdvance(text);
    int low = 0;
    int high = 0;
    QPoint baseline;
    if (horizontal) {
      low = p - textWidth / 2;
      high = low + textWidth;
      baseline = QPoint(low, axisRow + kLongTick + kLabelGap + 1 + metrics.ascent());
    } else {
      // Digits are centred on the tick by their cap height.
      const int capHeight = metrics.capHeight();
      low = p - capHeight / 2;
      high = low + capHeight;
      baseline = QPoint(axisColumn - kLongTick - kLabelGap - textWidth, high);
    }
    if (!first && low < lastHigh + kLabelSpacing && high > lastLow - kLabelSpacing) continue;
    painter.drawText(baseline, text);
    first = false;
    lastLow = low;
    lastHigh = high;
  }
}

void TLineChart::ComposeDataArea(bool withElements) {
  const QRect area = DataArea();
  if (picture_.isNull() || area.isEmpty()) return;
  FillRect(picture_, area, chartColor_.rgb());
  const QRgb frame = chartFrameColor_.rgb();
  FillRect(picture_, QRect(area.topLeft(), area.topRight()), frame);
  FillRect(picture_, QRect(area.bottomLeft(), area.bottomRight()), frame);
  FillRect(picture_, QRect(area.topLeft(), area.bottomLeft()), frame);
  FillRect(picture_, QRect(area.topRight(), area.bottomRight()), frame);
  if (!withElements) return;

  const AxisMap columns[2] = {HorizontalMap(scale1X_, area), HorizontalMap(scale2X_, area)};
  const AxisMap rows[2] = {VerticalMap(scale1Y_, area), VerticalMap(scale2Y_, area)};
  for (const TElement& e : elements_) {
    // A pen move only sets the drawing position, which no later element uses.
    if (e.kind != TElement::Kind::Line) continue;
    const AxisMap& column = columns[e.layer - 1];
    const AxisMap& row = rows[e.layer - 1];
    if (!column.Valid() || !row.Valid()) continue;
    DrawClippedLine(picture_, area, column(e.x1), row(e.y1), column(e.x2), row(e.y2), e.color, e.penStyle,
                    e.lineWidth);
  }
}

// --- Repaints ----------------------------------------------------------------

void TLineChart::RepaintChart() {
  ComposeChart();
  Show(rect());
}

void TLineChart::SettingsChanged() {
  surroundingsDirty_ = true;
  // Nothing to repaint while the constructor is still setting up.
  if (!picture_.isNull()) RepaintChart();
}

void TLineChart::Show(const QRect& rect) {
  // A hidden chart gets no paint; its first one composes from the store.
  if (!isVisible()) return;
  ownPaintPending_ = true;
  update(rect);
}

void TLineChart::paintEvent(QPaintEvent* event) {
  // Qt does not say why it paints: unless this is the paint we asked for,
  // the window system wants the chart back, drawn from the store.
  if (!ownPaintPending_ || !SurroundingsValid()) ComposeChart();
  ownPaintPending_ = false;
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), picture_, event->rect());
}

void TLineChart::resizeEvent(QResizeEvent* event) {
  surroundingsDirty_ = true;
  QWidget::resizeEvent(event);
}

void TLineChart::hideEvent(QHideEvent* event) {
  ownPaintPending_ = false;
  QWidget::hideEvent(event);
}

void TLineChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) SettingsChanged();
  QWidget::changeEvent(event);
}

}  // namespace quarnel
