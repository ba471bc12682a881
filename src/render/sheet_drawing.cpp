/*
 * Draws a sheet of tiles from one set of measures: LayOut turns the sheet's texts, counts and tile
 * size into pixel positions, and the drawing functions place their parts by them. SheetSize and
 * DrawSheet both run it, so they agree for an unchanged sheet. A point's index gives its row and
 * column in the grid, and a tile's index gives its place in the point's block by the same rule.
 * Several sums are made in LayOut and again while drawing, the heading's height and the legend's
 * rows among them, and must be changed together.
 */
#include "render/sheet_drawing.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "render/figure_text.h"

namespace quarnel {

namespace {

constexpr int Margin = 16;
constexpr int Gap = 14;        // between points: room for a tile's frame
constexpr int BlockGap = 8;    // between the repetitions of a point
constexpr int FrameWidth = 3;  // drawn in the gap, so the pictures' pixels stay as they are
constexpr int LeastWidth = 720;
constexpr int Swatch = 18;
constexpr int RampWidth = 200;
// Told apart with the commonest colour blindness.
const QColor EdgeColour(0x00, 0x72, 0xB2);
const QColor FailedColour(0xD5, 0x5E, 0x00);
const QColor NoPictureGray(0xC0, 0xC0, 0xC0);
// The marks' frames and what they mean.
const std::pair<QColor, std::string> Marks[] = {
    {EdgeColour, "the crystal touched the lattice's edge (touches_edge 1) and wrapped around"},
    {FailedColour, "the run failed; its message is on the tile"}};
// Must stay in ascending order: LayOut keeps the last one that fits.
constexpr int ScaleCells[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};

// Positions are pixels from the figure's top left. Grid is the corner of the first picture itself;
// its frame reaches out beyond it. LabelWidth includes the gap before the grid and is 0 when the
// rows have no name.
struct TLayout {
  QFont Text = FigureFont();
  QFont Title = FigureFont(FigureTitlePixels, true);
  int Line = 0;
  int LabelWidth = 0;  // the row labels' column
  QSize Block;         // a point's tiles
  int BlockRows = 1;
  QPoint Grid;  // the first tile's top left
  int GridWidth = 0, GridHeight = 0;
  std::vector<QString> Caption;
  int CaptionTop = 0;
  int LegendTop = 0;
  int ScaleCellCount = 0;
  QSize Size;
};

// The 4 are the ramp, the two marks and the scale bar. It has to match the rows DrawLegend steps
// through, so another entry in Marks needs another line here.
int LegendLines(const TSheetDrawing& sheet) { return 4 + static_cast<int>(sheet.SolidTexts.size()); }

TLayout LayOut(const TSheetDrawing& sheet) {
  TLayout layout;
  const QFontMetrics metrics(layout.Text);
  layout.Line = metrics.height();
  const int columns = sheet.Points.empty() ? 1 : std::max<int>(1, static_cast<int>(sheet.ColumnValues.size()));
  const int rows = std::max<int>(1, static_cast<int>(sheet.RowValues.size()));
  // The first point's number of tiles sets the block for all points, so no other point may need
  // more rows than it does.
  const int perPoint = sheet.Points.empty() ? 1 : static_cast<int>(sheet.Points[0].size());
  // Rounded up: 5 tiles, 2 across, take (5 + 1) / 2 = 3 rows. BlockColumns must be at least 1.
  layout.BlockRows = (perPoint + sheet.BlockColumns - 1) / sheet.BlockColumns;
  // Each tile is counted with a gap and the last gap is taken off: two tiles 200 wide make 2 × 208
  // - 8 = 408. The grid's size below is reckoned in the same way.
  layout.Block = QSize(sheet.BlockColumns * (sheet.Tile.width() + BlockGap) - BlockGap,
                       layout.BlockRows * (sheet.Tile.height() + BlockGap) - BlockGap);
  if (!sheet.RowsName.empty()) {
    layout.LabelWidth = metrics.horizontalAdvance(QString::fromStdString(sheet.RowsName));
    for (const std::string& value : sheet.RowValues) {
      layout.LabelWidth = std::max(layout.LabelWidth, metrics.horizontalAdvance(QString::fromStdString(value)));
    }
    layout.LabelWidth += Gap;
  }
  layout.GridWidth = columns * (layout.Block.width() + Gap) - Gap;
  layout.GridHeight = rows * (layout.Block.height() + Gap) - Gap;
  // The width grows to the widest of the grid, the title and the measured legend rows. The caption
  // has no say in it, as it is wrapped to the result.
  int width = std::max(LeastWidth, 2 * Margin + layout.LabelWidth + layout.GridWidth);
  width =
      std::max(width, 2 * Margin + QFontMetrics(layout.Title).horizontalAdvance(QString::fromStdString(sheet.Title)));
  const auto advance = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
  // The two gaps are those DrawLegend leaves in this row: half a gap on either side of the ramp
  // and a whole one before the last text.
  width = std::max(width, 2 * Margin + advance(sheet.RampLow) + RampWidth + advance(sheet.RampHigh) +
                              advance(sheet.RampText) + 2 * Gap);
  for (const std::string& text : sheet.SolidTexts) width = std::max(width, 2 * Margin + Swatch + Gap + advance(text));
  for (const auto& [colour, text] : Marks) width = std::max(width, 2 * Margin + Swatch + Gap + advance(text));
  for (const std::string& text : sheet.Caption) {
    for (const QString& line : WrappedText(metrics, text, width - 2 * Margin)) layout.Caption.push_back(line);
  }
  layout.CaptionTop = Margin + QFontMetrics(layout.Title).height() + Gap / 2;
  const int headTop = layout.CaptionTop + static_cast<int>(layout.Caption.size()) * layout.Line + Gap;
  // Two text lines, the columns' name above their values, are kept as soon as either name is
  // given, because the rows' name stands on the second of them.
  const int headHeight = sheet.ColumnsName.empty() && sheet.RowsName.empty() ? 0 : 2 * layout.Line + Gap / 2;
  layout.Grid = QPoint(Margin + layout.LabelWidth, headTop + headHeight + FrameWidth);
  layout.LegendTop = layout.Grid.y() + layout.GridHeight + FrameWidth + Gap;
  // The longest bar within half a tile's width, that limit being at least 20 pixels. For a tile of
  // 300 pixels at 2 per cell the limit is 150: 50 cells take 100 and fit, 100 cells take 200 and
  // do not.
  for (const int cells : ScaleCells) {
    if (cells * sheet.PixelsPerCell <= std::max(sheet.Tile.width() / 2, 20)) layout.ScaleCellCount = cells;
  }
  layout.Size = QSize(width, layout.LegendTop + LegendLines(sheet) * (layout.Line + Gap / 2) + Margin);
  return layout;
}

void DrawFrame(QPainter& painter, const QRect& tile, const QColor& colour) {
  // The pen is centred 2.5 pixels outside the tile and so covers 1 to 4 pixels from it, leaving
  // the picture untouched. Two framed repetitions just meet in the gap of 8; framed points stay 6
  // apart in theirs of 14.
  const double out = FrameWidth / 2.0 + 1;
  painter.setPen(QPen(colour, FrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(tile).adjusted(-out, -out, out, out));
}

// Writes the note over the bottom of the tile, as many lines as fit. It measures with the
// painter's current font because it also draws with it.
void DrawNote(QPainter& painter, const QRect& tile, const std::string& note) {
  const QFontMetrics metrics(painter.font());
  // Two pixels are kept above and below the text: a tile 100 high with lines of 15 holds 96 / 15 =
  // 6. Even a very low tile gets one line.
  const int most = std::max(1, (tile.height() - 4) / metrics.height());
  std::vector<QString> lines = WrappedText(metrics, note, tile.width() - 8);
  if (static_cast<int>(lines.size()) > most) {
    lines.resize(static_cast<std::size_t>(most));
    // The added dots show that lines were dropped; they can make the line too wide, so it is
    // shortened again to the tile.
    lines.back() = metrics.elidedText(lines.back() + QStringLiteral(" …"), Qt::ElideRight, tile.width() - 8);
  }
  const int height = static_cast<int>(lines.size()) * metrics.height();
  // The + 1 is needed because QRect's bottom() is the last row inside the rectangle, not the edge
  // below it.
  QRect box(tile.left(), tile.bottom() + 1 - height - 4, tile.width(), height + 4);
  // Not quite opaque, so the picture shows faintly through.
  painter.fillRect(box, QColor(255, 255, 255, 220));
  painter.setPen(Qt::black);
  int y = box.top() + 2;
  for (const QString& line : lines) {
    painter.drawText(QRect(tile.left() + 4, y, tile.width() - 8, metrics.height()), Qt::AlignLeft,
                     metrics.elidedText(line, Qt::ElideRight, tile.width() - 8));
    y += metrics.height();
  }
}

void DrawTiles(QPainter& painter, const TSheetDrawing& sheet, const TLayout& layout) {
  const int columns = std::max<int>(1, static_cast<int>(sheet.ColumnValues.size()));
  for (std::size_t p = 0; p < sheet.Points.size(); ++p) {
    // With 3 columns, point 4 falls in row 1, column 1. The points must therefore come row by row
    // with no place left out; a gap would shift all that follow.
    const int row = static_cast<int>(p) / columns, column = static_cast<int>(p) % columns;
    const QPoint block =
        layout.Grid + QPoint(column * (layout.Block.width() + Gap), row * (layout.Block.height() + Gap));
    for (std::size_t k = 0; k < sheet.Points[p].size(); ++k) {
      const TSheetTile& tile = sheet.Points[p][k];
      const int across = static_cast<int>(k) % sheet.BlockColumns, down = static_cast<int>(k) / sheet.BlockColumns;
      const QRect room(
          block + QPoint(across * (sheet.Tile.width() + BlockGap), down * (sheet.Tile.height() + BlockGap)),
          sheet.Tile);
      // A picture is drawn from the top left without being fitted to the room, so its pixels are
      // not resampled to the tile's size.
      if (tile.Picture.isNull())
        painter.fillRect(room, NoPictureGray);
      else
        painter.drawImage(room.topLeft(), tile.Picture);
      // The note goes over the picture, so it comes after it. A tile gets one frame at most: a
      // failed run is marked as failed even when its crystal also touched the edge.
      if (!tile.Note.empty()) DrawNote(painter, room, tile.Note);
      if (tile.Failed)
        DrawFrame(painter, room, FailedColour);
      else if (tile.TouchedEdge)
        DrawFrame(painter, room, EdgeColour);
    }
  }
}

void DrawLabels(QPainter& painter, const TSheetDrawing& sheet, const TLayout& layout) {
  const int line = layout.Line;
  // Works back from the grid to the heading's top, undoing the sum in LayOut.
  const int headTop = layout.Grid.y() - FrameWidth - 2 * line - Gap / 2;
  painter.setPen(Qt::black);
  // Without a name, the values are not written either, and the same holds for the rows.
  if (!sheet.ColumnsName.empty()) {
    painter.drawText(QRect(layout.Grid.x(), headTop, layout.GridWidth, line), Qt::AlignHCenter,
                     QString::fromStdString(sheet.ColumnsName));
    for (std::size_t c = 0; c < sheet.ColumnValues.size(); ++c) {
      // The same step as in DrawTiles, which keeps the labels over their blocks.
      const int left = layout.Grid.x() + static_cast<int>(c) * (layout.Block.width() + Gap);
      painter.drawText(QRect(left, headTop + line, layout.Block.width(), line), Qt::AlignHCenter,
                       QString::fromStdString(sheet.ColumnValues[c]));
    }
  }
  if (!sheet.RowsName.empty()) {
    painter.drawText(QRect(Margin, headTop + line, layout.LabelWidth, line), Qt::AlignLeft,
                     QString::fromStdString(sheet.RowsName));
    for (std::size_t r = 0; r < sheet.RowValues.size(); ++r) {
      const int top = layout.Grid.y() + static_cast<int>(r) * (layout.Block.height() + Gap);
      // The box leaves out the gap that LabelWidth includes, so the right-aligned values end short
      // of the pictures.
      painter.drawText(QRect(Margin, top, layout.LabelWidth - Gap, layout.Block.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(sheet.RowValues[r]));
    }
  }
}

void DrawLegend(QPainter& painter, const TSheetDrawing& sheet, const TLayout& layout) {
  const QFontMetrics metrics(layout.Text);
  const int step = layout.Line + Gap / 2;
  int y = layout.LegendTop;
  // Takes y by reference, so it writes in whatever row the legend has reached. The baseline is set
  // so that the text's middle meets the swatch's: with an ascent of 12 and a descent of 3 it lies
  // (18 + 12 - 3) / 2 = 13 pixels down.
  const auto text = [&](int x, const std::string& words) {
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x, y + (Swatch + metrics.ascent() - metrics.descent()) / 2), QString::fromStdString(words));
  };
  // The ramp, with the potentials at its ends.
  int x = Margin;
  text(x, sheet.RampLow);
  x += metrics.horizontalAdvance(QString::fromStdString(sheet.RampLow)) + Gap / 2;
  // The gradient's ends are painter coordinates, not relative to the filled box, so it can be made
  // only once x has passed the low end's text.
  QLinearGradient ramp(x, 0, x + RampWidth, 0);
  ramp.setColorAt(0, Qt::black);
  ramp.setColorAt(1, Qt::white);
  painter.fillRect(QRect(x, y, RampWidth, Swatch), ramp);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(QRectF(x + 0.5, y + 0.5, RampWidth - 1, Swatch - 1));
  x += RampWidth + Gap / 2;
  text(x, sheet.RampHigh);
  x += metrics.horizontalAdvance(QString::fromStdString(sheet.RampHigh)) + Gap;
  text(x, sheet.RampText);
  const int textLeft = Margin + Swatch + Gap;
  for (const std::string& solid : sheet.SolidTexts) {
    y += step;
    painter.fillRect(QRect(Margin, y, Swatch, Swatch), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRectF(Margin + 0.5, y + 0.5, Swatch - 1, Swatch - 1));
    text(textLeft, solid);
  }
  for (const auto& [colour, words] : Marks) {
    y += step;
    painter.setPen(QPen(colour, FrameWidth));
    painter.setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so the frame's outer edge fills the swatch exactly.
    painter.drawRect(QRectF(Margin + 1.5, y + 1.5, Swatch - 3, Swatch - 3));
    text(textLeft, words);
  }
  y += step;
  // The bar has the pictures' own scale: 50 cells at 2 pixels each are 100 long. The length may be
  // a fraction, so it is rounded up before the text is placed.
  const double length = layout.ScaleCellCount * sheet.PixelsPerCell;
  painter.fillRect(QRectF(Margin, y + Swatch / 2.0 - 2, length, 4), Qt::black);
  text(Margin + static_cast<int>(std::ceil(length)) + Gap,
       std::to_string(layout.ScaleCellCount) + (layout.ScaleCellCount == 1 ? " cell" : " cells") + " on every tile");
}

}  // namespace

QSize SheetSize(const TSheetDrawing& sheet) { return LayOut(sheet).Size; }

// The painter needs a canvas of at least SheetSize. Tiles are drawn after the labels, each with
// its own note and frame.
void DrawSheet(QPainter& painter, const TSheetDrawing& sheet) {
  const TLayout layout = LayOut(sheet);
  DrawFigureTitle(painter, sheet.Title, Margin);
  DrawTextLines(painter, layout.Caption, QPoint(Margin, layout.CaptionTop));
  DrawLabels(painter, sheet, layout);
  DrawTiles(painter, sheet, layout);
  DrawLegend(painter, sheet, layout);
}

}  // namespace quarnel
