#pragma once
// A figure for a paper, drawn once with QPainter and rendered to two
// devices: a QImage for its PNG and Qt SVG's QSvgGenerator for its SVG, so
// the two files show the same drawing. Qt is the program's own well-kept
// library and the sweep already draws with it; a plotting library in
// another language would make the sweep depend on that at run time.
#include <QSize>

#include <functional>
#include <optional>
#include <string>

#include "formats/png_chunks.h"

class QPainter;

namespace quarnel {

struct TFigure {
  QSize Size;  // in pixels, the SVG's user units alike
  std::function<void(QPainter&)> Draw;
  std::string Title;        // the SVG's title, and the PNG's "Title" text
  std::string Description;  // the SVG's description, and the PNG's "Description" text
  TPngTexts Texts;          // further PNG texts; in UTF-8, as the others
};

// The files' bytes; nothing where Qt could not draw (no memory for the
// image) or encode the figure.
std::optional<std::string> FigurePng(const TFigure& figure);
std::optional<std::string> FigureSvg(const TFigure& figure);

}  // namespace quarnel
