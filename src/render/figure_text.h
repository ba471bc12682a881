#pragma once
// The texts of the figures: their font, in pixel sizes that read at one
// image pixel per screen pixel, and lines broken to a width.
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace quarnel {

inline constexpr int FigureTextPixels = 16;
inline constexpr int FigureTitlePixels = 20;

// DejaVu Sans, or the nearest sans-serif.
QFont FigureFont(int pixels = FigureTextPixels, bool bold = false);

// text in lines no wider than width, broken at blanks; a word wider than
// width stands on a line of its own.
std::vector<QString> WrappedText(const QFontMetrics& metrics, const std::string& text, int width);

// The figure's title at its top left, margin from its edges, in bold; the
// painter is left in the figures' text font.
void DrawFigureTitle(QPainter& painter, const std::string& title, int margin);
// Lines in the painter's font from top left down, a line apart.
void DrawTextLines(QPainter& painter, const std::vector<QString>& lines, QPoint topLeft);

}  // namespace quarnel
