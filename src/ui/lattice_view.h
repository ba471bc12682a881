#pragma once
// The lattice on the drawing panel: a panel with a sunken two-pixel border
// whose client area clips the lattice image, and the image itself, which
// shows the model's picture at its natural size. The panel leads the tab
// order and so takes the first focus: while it has the focus, its border is
// drawn in the highlight colour. The form scaled, the image shows the
// picture larger.
#include <QFrame>
#include <QWidget>

#include <functional>

namespace quarnel {

class TLatticePicture;

class TLatticePanel : public QFrame {
 public:
  explicit TLatticePanel(QWidget* parent);
  // The client area: children placed here are clipped to it.
  QWidget* ClientArea() const { return FClientArea; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* FClientArea;
};

class TLatticeImage : public QWidget {
 public:
  // picture() is asked at every paint; it may be null until the lattice exists.
  TLatticeImage(QWidget* parent, std::function<const TLatticePicture*()> picture);
  // Each picture pixel drawn as scale × scale screen pixels, nearest first:
  // the cells stay sharp squares.
  void SetScale(qreal scale);
  qreal Scale() const { return FScale; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const TLatticePicture*()> FPicture;
  qreal FScale = 1;
};

}  // namespace quarnel
