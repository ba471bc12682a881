// Quarnel: a cellular automaton that grows a crystal from an undercooled melt.
#include <QApplication>

#include <new>

#include "render/layout_font.h"
#include "model/errors.h"
#include "ui/error_box.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quarnel::LoadLayoutFont();
  // The window's handlers show their own errors; only its construction can
  // run out of memory outside them, and is told in a box, not an abort.
  try {
    quarnel::TForm1 Form1;
    Form1.show();
    app.exec();
  } catch (const std::bad_alloc&) {
    quarnel::ShowErrorBox(QString::fromStdString(quarnel::ErrorBoxText(quarnel::OutOfMemoryText)));
    return 1;
  }
  return 0;
}
