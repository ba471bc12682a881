/*
 * Builds the box on the stack with the active window as parent, and blocks in exec.
 */
#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quarnel {

void ShowErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

}  // namespace quarnel
