// Quarnel: a cellular automaton that grows a crystal from an undercooled melt.
#include <QApplication>

#include "ui/layout_font.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  quarnel::LoadLayoutFont();
  quarnel::TForm1 Form1;
  Form1.show();
  app.exec();
  return 0;
}
