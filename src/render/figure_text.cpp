/*
 * Chooses the figures' font, breaks text greedily into lines by measured width and draws titles
 * and lines. DrawTextLines measures with the painter's current font, so lines should be wrapped
 * with the metrics of that same font.
 */
#include "render/figure_text.h"

#include <QPainter>
#include <QStringList>

namespace quarnel {

QFont FigureFont(int pixels, bool bold) {
  // A face the run's packages install (fonts-dejavu-core) and most systems
  // have, so that an SVG viewer sets the texts in the widths they were
  // laid out for.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

std::vector<QString> WrappedText(const QFontMetrics& metrics, const std::string& text, int width) {
  std::vector<QString> lines;
  QString line;
  for (const QString& word : QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // Without the isEmpty test a too wide first word would push an empty line before itself. At
    // width 100, a first word of 130 stays in line and the next word pushes it out alone.
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  // An empty or all-blank text still gives one empty line.
  if (!line.isEmpty() || lines.empty()) lines.push_back(line);
  return lines;
}

void DrawFigureTitle(QPainter& painter, const std::string& title, int margin) {
  const QFont font = FigureFont(FigureTitlePixels, true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // drawText places the baseline, so the ascent is added to bring the line's top to margin.
  painter.drawText(QPoint(margin, margin + QFontMetrics(font).ascent()), QString::fromStdString(title));
  painter.setFont(FigureFont());
}

void DrawTextLines(QPainter& painter, const std::vector<QString>& lines, QPoint topLeft) {
  const QFontMetrics metrics(painter.font());
  painter.setPen(Qt::black);
  for (const QString& line : lines) {
    painter.drawText(topLeft + QPoint(0, metrics.ascent()), line);
    topLeft.ry() += metrics.height();
  }
}

}  // namespace quarnel
