#include "ui/chart/line_chart.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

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
  update(area);
}

void TLineChart::paintEvent(QPaintEvent* event) {
  // Qt does not say why it paints: unless this is the paint we asked for,
  // the window system wants the chart back, drawn from the store.
  if (!FOwnPaintPending || !FPicture.SurroundingsValid()) FPicture.Compose();
  FOwnPaintPending = false;
  if (FPicture.Image().isNull()) return;
  QPainter painter(this);
  painter.drawImage(event->rect(), FPicture.Image(), event->rect());
}

void TLineChart::resizeEvent(QResizeEvent* event) {
  FPicture.Resize(size());
  QWidget::resizeEvent(event);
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
