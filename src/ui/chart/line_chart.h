#pragma once
// The potential chart on the window: shows a chart picture and follows its
// repaint rules. A paint that the chart asked for shows the picture as
// composed; any other paint (the window uncovered or restored) composes it
// afresh from the element store first.
#include <QWidget>

#include "render/chart/chart_picture.h"

namespace quarnel {

class TLineChart : public QWidget, private TChartScreen {
  Q_OBJECT

 public:
  explicit TLineChart(QWidget* parent = nullptr);

  // The chart's settings, elements and picture.
  TChartPicture& Picture() { return FPicture; }
  const TChartPicture& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Show(const QRect& area) override;
  void TakeLook();

  TChartPicture FPicture;
  // Set while a paint that we asked for ourselves is pending: that paint
  // shows the picture as composed, any other one composes from the store.
  bool FOwnPaintPending = false;
};

}  // namespace quarnel
