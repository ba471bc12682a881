/*
 * Remembers where the form's direct children stood when the object was made, and lays them out
 * again for each new client size. Every pass starts from the stored boxes and font, not from the
 * current ones, so rounding does not build up over many resizes. The font is set first, because
 * check boxes are measured in it; the children follow, and the lattice image comes last.
 */
#include "ui/form_scale.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>

#include "front/form_layout.h"
#include "ui/caption_label.h"
#include "ui/chart/line_chart.h"
#include "ui/lattice_view.h"

namespace quarnel {

namespace {

// Rounds both edges, not the width, so boxes that touch still touch: at 1.5, spans 0 to 1 and 1 to
// 2 become 0 to 2 and 2 to 3.
QRect Scaled(const QRect& box, qreal scale, QPoint offset) {
  const int left = qRound(box.left() * scale);
  const int top = qRound(box.top() * scale);
  return {offset.x() + left, offset.y() + top, qRound((box.left() + box.width()) * scale) - left,
          qRound((box.top() + box.height()) * scale) - top};
}

}  // namespace

TFormScale::TFormScale(QWidget& form, QWidget* latticeImage)
    : FForm(form), FFont(form.font()), FLatticeImage(latticeImage) {
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    const auto* label = dynamic_cast<TCaptionLabel*>(child);
    FPlaces.push_back({child, label != nullptr ? label->Box() : child->geometry()});
  }
  if (latticeImage != nullptr) FLatticeBox = latticeImage->geometry();
}

void TFormScale::Fit(QSize client, QSize laidOut) {
  const qreal scale = FormScale(client.width(), client.height(), laidOut.width(), laidOut.height());
  // At the laid-out scale the places stay as they are until it changes.
  if (scale == 1 && FScale == 1) return;
  if (scale != FScale) {
    QFont font = FFont;
    // The stored font must have its size in pixels, since pixelSize() is -1 for one set in points.
    font.setPixelSize(std::max(1, qRound(FFont.pixelSize() * scale)));
    FForm.setFont(font);
  }
  FScale = scale;
  // Centred: what the scale leaves over goes to both sides alike.
  const QPoint offset(scale == 1 ? 0 : (client.width() - qRound(laidOut.width() * scale)) / 2,
                      scale == 1 ? 0 : (client.height() - qRound(laidOut.height() * scale)) / 2);
  for (const TPlace& place : FPlaces) {
    // The pointer turns null once its widget is deleted.
    if (place.Widget.isNull()) continue;
    const QRect box = Scaled(place.Box, scale, offset);
    if (auto* label = dynamic_cast<TCaptionLabel*>(place.Widget.data())) {
      label->SetBox(box);
    } else if (auto* checkBox = qobject_cast<QCheckBox*>(place.Widget.data())) {
      checkBox->setGeometry(box.x(), box.y(), std::max(box.width(), checkBox->sizeHint().width()), box.height());
    } else {
      place.Widget->setGeometry(box);
      if (auto* chart = qobject_cast<TLineChart*>(place.Widget.data())) chart->SetScale(scale);
    }
  }
  if (auto* image = dynamic_cast<TLatticeImage*>(FLatticeImage.data())) {
    // No offset here: the panel around the image has already moved by it.
    image->setGeometry(Scaled(FLatticeBox, scale, {}));
    image->SetScale(scale);
  }
}

}  // namespace quarnel
