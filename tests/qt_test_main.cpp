// Entry point of the drawing and widget tests: one Qt application on the
// offscreen platform, with the programs' layout font. The drawing tests get
// a QGuiApplication, which shows that they need no widgets.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/layout_font.h"

#ifdef QUARNEL_TEST_WIDGETS
#include <QApplication>
using TApplication = QApplication;
#else
#include <QGuiApplication>
using TApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication app(argc, argv);
  quarnel::LoadLayoutFont();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
