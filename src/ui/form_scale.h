#pragma once
// The form at a scale: every component at its laid-out place and size
// times the scale, the form's font too, the whole centred in the window.
// The lattice image and the chart draw themselves at the scale, so the
// form looks as it would on a screen of that many pixels per point: crisp,
// not stretched. The model never sees the scale.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace quarnel {

class TFormScale {
 public:
  // Takes the places of the form's children, and of the lattice image in
  // its panel, as laid out.
  TFormScale(QWidget& form, QWidget* latticeImage);

  // Lays the form out for a client area of that size.
  void Fit(QSize client, QSize laidOut);
  qreal Scale() const { return FScale; }

 private:
  struct TPlace {
    QPointer<QWidget> Widget;
    QRect Box;
  };

  QWidget& FForm;
  QFont FFont;
  std::vector<TPlace> FPlaces;
  QPointer<QWidget> FLatticeImage;
  QRect FLatticeBox;
  qreal FScale = 1;
};

}  // namespace quarnel
