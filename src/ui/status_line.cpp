/*
 * Shows the status in a label, cut to fit the label's width as measured in its own font.
 */
#include "ui/status_line.h"

#include <QFontMetrics>

#include "front/status_fit.h"

namespace quarnel {

TStatusLine::TStatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("StatusLine"));
  // Plain text keeps Qt from reading a status as markup.
  setTextFormat(Qt::PlainText);
}

void TStatusLine::Show(const TStatus& status, const TSession& session) {
  const std::string full = StatusText(status, session);
  const QFontMetrics metrics = fontMetrics();
  // The fit uses the width at this call, so a resize takes effect at the next Show.
  const std::string shown = FittedStatusText(full, width(), [&](const std::string& part) {
    return metrics.horizontalAdvance(QString::fromStdString(part));
  });
  const QString text = QString::fromStdString(shown);
  if (text != this->text()) setText(text);
  // A cut text is there whole under the mouse.
  setToolTip(shown == full ? QString() : QString::fromStdString(full));
}

}  // namespace quarnel
