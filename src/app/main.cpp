// Quarnel: a cellular automaton that grows a crystal from an undercooled melt.
#include <QApplication>
#include <QIcon>

#include <iostream>
#include <new>
#include <string_view>

#include "render/layout_font.h"
#include "model/errors.h"
#include "model/version.h"
#include "ui/error_box.h"
#include "ui/main_window.h"

namespace {

constexpr std::string_view Usage = R"(Usage: quarnel [--help | --version] [Qt's options]
Opens the window that grows a crystal from an undercooled melt: a cellular
automaton on a 101 x 101 lattice that runs step by step as you watch, its
parameters in the window's fields. quarnel-batch runs the same model without
a window, quarnel-sweep over a grid of parameters.

  --version   the program's version
  --help      this text

Qt's own options (-platform, -style, ...) are taken as well.
)";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") {
      std::cout << quarnel::VersionLine("quarnel") << '\n';
      return 0;
    }
    if (argument == "--help" || argument == "-h") {
      std::cout << Usage;
      return 0;
    }
  }
  QApplication app(argc, argv);
  // The installed desktop entry and icon (see packaging/), which desktops
  // match the window with.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quarnel.Quarnel"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quarnel.Quarnel")));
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
