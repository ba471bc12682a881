#include "ui/status_line.h"

namespace quarnel {

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("StatusLine"));
  setTextFormat(Qt::PlainText);
}

void TStatusLine::Show(const TStatus& status, const TSession& session) {
  const QString text = QString::fromStdString(StatusText(status, session));
  if (text != this->text()) setText(text);
}

}  // namespace quarnel
