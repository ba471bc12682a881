/*
 * Registers one font file with Qt; a negative id means failure.
 */
#include "render/layout_font.h"

#include <QFontDatabase>
#include <QString>

namespace quarnel {

bool LoadLayoutFont() { return QFontDatabase::addApplicationFont(QString::fromLatin1(QUARNEL_LAYOUT_FONT)) >= 0; }

}  // namespace quarnel
