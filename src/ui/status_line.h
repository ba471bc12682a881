#pragma once
// The window's status line: a label that shows the front layer's status
// text.
#include <QLabel>

#include "front/status_text.h"

namespace quarnel {

class TStatusLine : public QLabel {
 public:
  explicit TStatusLine(QWidget* parent);
  void Show(const TStatus& status, const TSession& session);
};

}  // namespace quarnel
