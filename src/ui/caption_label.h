#pragma once
// A label that sizes itself to its caption, as the layout's labels do: never
// narrower than its laid-out box, and keeping the edge its text is aligned to
// whenever the caption changes.
#include <QLabel>
#include <QRect>

namespace quarnel {

class TCaptionLabel : public QLabel {
 public:
  TCaptionLabel(QWidget* parent, const QString& caption, QRect box, bool rightAligned);

  void SetCaption(const QString& caption);
  // The laid-out box, and a new one (the form scaled).
  QRect Box() const { return FBox; }
  void SetBox(QRect box);

 private:
  void FitToCaption();

  QRect FBox;
};

}  // namespace quarnel
