#pragma once
// The potential chart on the window: shows a chart picture and follows its
// repaint rules. A paint that the chart asked for shows the picture as
// composed; any other paint (the window exposed, uncovered or restored)
// composes it afresh from the element store first. The picture is composed
// at the screen's device pixel ratio and shown pixel for pixel.
#include <QWidget>

#include "render/chart/chart_picture.h"

namespace quarnel {

class TLineChart : public QWidget, private TChartScreen {
  Q_OBJECT

 public:
  explicit TLineChart(QWidget* parent = nullptr);

  // The chart laid out at its size divided by scale and composed at that
  // many pixels per chart pixel: the form scaled, the same chart, crisp.
  void SetScale(qreal scale);

  // The chart's settings, elements and picture.
  TChartPicture& Picture() { return FPicture; }
  const TChartPicture& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(const QRect& area) override;
  void TakeLook();

  TChartPicture FPicture;
  // Set while a paint that we asked for ourselves is pending: that paint
  // shows the picture as composed, any other one composes from the store.
  bool FOwnPaintPending = false;
  qreal FScale = 1;
};

}  // namespace quarnel
