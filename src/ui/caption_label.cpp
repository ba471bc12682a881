/*
 * Refits the label from the stored box after each caption or box change, so it narrows again after
 * a long caption.
 */
#include "ui/caption_label.h"

#include <algorithm>

namespace quarnel {

TCaptionLabel::TCaptionLabel(QWidget* parent, const QString& caption, QRect box, bool rightAligned)
    : QLabel(caption, parent), FBox(box) {
  setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
  FitToCaption();
}

void TCaptionLabel::SetCaption(const QString& caption) {
  setText(caption);
  FitToCaption();
}

void TCaptionLabel::SetBox(QRect box) {
  FBox = box;
  FitToCaption();
}

void TCaptionLabel::FitToCaption() {
  QRect box = FBox;
  const int width = std::max(box.width(), sizeHint().width());
  if (alignment() & Qt::AlignRight) {
    // QRect's right() is left + width - 1: right 99 and width 40 give left 60.
    box.setLeft(box.right() + 1 - width);
  } else {
    box.setWidth(width);
  }
  setGeometry(box);
}

}  // namespace quarnel
