#include "ui/chart/line_chart.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWindow>

namespace quarnel {

TLineChart::TLineChart(QWidget* parent) : QWidget(parent) {
  // Every pixel comes from the picture: Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(DefaultChartFont());
  resize(FPicture.Size());
  TakeLook();
  FPicture.SetScreen(this);
}

// The picture's background, caption colour and font follow the widget's.
void TLineChart::TakeLook() {
  FPicture.SetWindColor(palette().color(QPalette::Button));
  FPicture.SetTextColor(palette().color(QPalette::WindowText));
  FPicture.SetCaptionFont(font());
}

void TLineChart::Show(const QRect& area) {
  // A hidden chart gets no paint; its first one composes from the store.
  if (!isVisible()) return;
  FOwnPaintPending = true;
  if (FScale == 1) {
    update(area);
  } else {
    const QRectF scaled(area.x() * FScale, area.y() * FScale, area.width() * FScale, area.height() * FScale);
    update(scaled.toAlignedRect());
  }
}

void TLineChart::SetScale(qreal scale) {
  FScale = scale;
  FPicture.Resize(QSize(qRound(width() / FScale), qRound(height() / FScale)));
  FOwnPaintPending = false;
  update();
}

void TLineChart::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF() * FScale;
  if (FPicture.PixelRatio() != ratio) FPicture.SetPixelRatio(ratio);
  // Qt does not say why it paints: unless this is the paint we asked for,
  // the window system wants the chart back, drawn from the store.
  if (!FOwnPaintPending || !FPicture.SurroundingsValid()) FPicture.Compose();
  FOwnPaintPending = false;
  if (FPicture.Image().isNull()) return;
  // The painter clips to the region being painted.
  QPainter painter(this);
  if (FScale == 1) {
    painter.drawImage(QPoint(0, 0), FPicture.Image());
  } else {
    // Pixel for pixel: the image has the widget's size in device pixels.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(FPicture.Image().size()) / devicePixelRatioF()),
                      FPicture.Image());
  }
}

void TLineChart::resizeEvent(QResizeEvent* event) {
  FPicture.Resize(QSize(qRound(width() / FScale), qRound(height() / FScale)));
  QWidget::resizeEvent(event);
}

void TLineChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // When the window is exposed again (restored, uncovered) Qt shows its
  // buffered copy without asking the widgets: the chart watches the window.
  if (QWindow* handle = window()->windowHandle()) handle->installEventFilter(this);
}

bool TLineChart::eventFilter(QObject* watched, QEvent* event) {
  // Marked dirty before Qt handles the expose, the chart is painted with it.
  if (event->type() == QEvent::Expose && watched == window()->windowHandle() && isVisible()) {
    FOwnPaintPending = false;
    update();
  }
  return QWidget::eventFilter(watched, event);
}

void TLineChart::hideEvent(QHideEvent* event) {
  FOwnPaintPending = false;
  QWidget::hideEvent(event);
}

void TLineChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) TakeLook();
  QWidget::changeEvent(event);
}

}  // namespace quarnel
