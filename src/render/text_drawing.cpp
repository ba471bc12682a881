#include "render/text_drawing.h"

#include <cstdio>

#include "render/layout_font.h"

namespace quarnel {

namespace {

// Qt's remarks about the environment (no runtime folder, say) are no
// business of a program's standard error; only its errors are.
void ErrorsOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

std::unique_ptr<QGuiApplication> StartTextDrawing(char* programName) {
  qInstallMessageHandler(ErrorsOnly);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char* argv[] = {programName, nullptr};
  auto application = std::make_unique<QGuiApplication>(argc, argv);
  LoadLayoutFont();
  return application;
}

}  // namespace quarnel
