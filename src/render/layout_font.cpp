#include "render/layout_font.h"

#include <QFontDatabase>
#include <QString>

namespace quarnel {

namespace {
constexpr const char* WineTahoma = "/usr/share/wine/fonts/tahoma.ttf";
}

bool LoadLayoutFont() { return QFontDatabase::addApplicationFont(QString::fromLatin1(WineTahoma)) >= 0; }

}  // namespace quarnel
