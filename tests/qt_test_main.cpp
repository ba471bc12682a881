// Entry point of the drawing and widget tests: one Qt application on the
// offscreen platform. The drawing tests get a QGuiApplication, which shows
// that they need no widgets; the widget tests get the program's fonts.
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef QUARNEL_TEST_WIDGETS
#include <QApplication>

#include "ui/layout_font.h"
using TApplication = QApplication;
#else
#include <QGuiApplication>
using TApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication app(argc, argv);
#ifdef QUARNEL_TEST_WIDGETS
  quarnel::LoadLayoutFont();
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
