#include "ui/lattice_view.h"

#include <QImage>
#include <QPainter>

#include "render/picture_image.h"

namespace quarnel {

namespace {
constexpr int BorderWidth = 2;  // a single border, drawn sunken
}

TLatticePanel::TLatticePanel(QWidget* parent) : QFrame(parent), FClientArea(new QWidget(this)) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(BorderWidth);
  setAutoFillBackground(true);
}

void TLatticePanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FClientArea->setGeometry(contentsRect());
}

void TLatticePanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setClipRegion(QRegion(rect()) - contentsRect());
  painter.fillRect(rect(), palette().highlight());
}

TLatticeImage::TLatticeImage(QWidget* parent, std::function<const TLatticePicture*()> picture)
    : QWidget(parent), FPicture(std::move(picture)) {
  // The picture covers every pixel it has: nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLatticeImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TLatticePicture* picture = FPicture();
  if (picture == nullptr) {  // a set-up cut short: there is no lattice to show
    painter.fillRect(rect(), palette().window());
    return;
  }
  const QImage image = PictureImage(*picture);
  if (FScale == 1) {
    painter.drawImage(0, 0, image);
  } else {
    painter.drawImage(QRectF(0, 0, image.width() * FScale, image.height() * FScale), image);
  }
}

void TLatticeImage::SetScale(qreal scale) {
  FScale = scale;
  update();
}

}  // namespace quarnel
