/*
 * Draws a plot in two steps: LayOut measures the texts and settles pixel rectangles, value ranges
 * and ticks in a TLayout, then the drawing functions read it without measuring the plot again as a
 * whole. PlotSize and DrawPlot both run LayOut on the plot, so a canvas made with the first fits
 * what the second draws as long as the plot is unchanged in between. Values become pixels through
 * Along, for ticks and points alike, which keeps the two in line. Lines, bars and marks are
 * clipped to the plot area; the title, axes, legend and caption lie around it and are drawn
 * unclipped.
 */
#include "render/plot_drawing.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/chart/scale_ticks.h"
#include "render/figure_text.h"

namespace quarnel {

namespace {

// Width and AreaHeight are the least sizes: LayOut widens the figure for long labels and heightens
// the area for a long legend.
constexpr int Width = 960;
constexpr int AreaHeight = 420;
constexpr int Margin = 16;
constexpr int Gap = 8;
constexpr int TickLength = 6;
constexpr int SampleWidth = 36;  // a line's sample in the legend
constexpr double MarkRadius = 5;
constexpr double CapHalfWidth = 5;
constexpr int LeastTicks = 4;
// Okabe and Ito's colours, told apart with the commonest colour blindness,
// and a mark of its own per line for a print in grays.
constexpr QRgb LineColours[] = {0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7, 0xE69F00, 0x56B4E9, 0x000000};
enum class TMark { Circle, Square, Triangle, Diamond, InvertedTriangle };
constexpr TMark Marks[] = {TMark::Circle, TMark::Square, TMark::Triangle, TMark::Diamond, TMark::InvertedTriangle};

// Starts inside out, so the first value taken becomes both ends, and Low > High tells that none
// was taken. A NaN leaves both ends as they are, since its comparisons are false.
struct TRange {
  double Low = std::numeric_limits<double>::infinity();
  double High = -std::numeric_limits<double>::infinity();
  void Take(double value) {
    Low = std::min(Low, value);
    High = std::max(High, value);
  }
  // Some room beyond the values, and a width where they are all one.
  TRange Padded(double share, double least) const {
    // Each branch leaves High above Low, which Along divides by. Values 2 to 12 with a share of
    // 0.05 give 1.5 to 12.5; a lone 50 gives 45 to 55; a lone 0, where a tenth is nothing, falls
    // back on least and gives -1 to 1.
    if (Low > High) return {0, 1};
    const double room = High > Low ? (High - Low) * share : std::max(least, std::fabs(Low) * 0.1);
    return {Low - room, High + room};
  }
};

// Ticks and Labels run in parallel: DrawAxes takes the label by its tick's index, so they must be
// filled together.
struct TAxis {
  TRange Range;
  std::vector<double> Ticks;
  std::vector<QString> Labels;
};

TAxis NumericAxis(TRange range) {
  TAxis axis{range, {}, {}};
  // The decimals follow from the step: 0.5 gives ceil(0.3) = 1, and 20 gives a negative number,
  // raised to 0. The 1e-9 keeps a step of 0.1, whose logarithm may come out a hair beyond -1, from
  // getting a second decimal.
  const TScaleTicks ticks = ComputeScaleTicks(range.Low, range.High, LeastTicks, false, -1);
  // As many decimals as the ticks' distance needs, no more.
  const int decimals = ticks.step > 0 ? std::max(0, static_cast<int>(std::ceil(-std::log10(ticks.step) - 1e-9))) : 0;
  for (const double value : ticks.labelled) {
    axis.Ticks.push_back(value);
    axis.Labels.push_back(QString::fromStdString(TickLabelText(value, decimals)));
  }
  return axis;
}

struct TLayout {
  QFont Text = FigureFont();
  QFont Title = FigureFont(FigureTitlePixels, true);
  TAxis X, Y;
  QRect Area;
  int LegendLeft = 0;
  bool HasLegend = false;
  std::vector<QString> Caption;
  QSize Size;
};

// The order matters: the y labels need the range, the area's left edge needs the widest label, the
// width needs the legend, and the caption can be wrapped and counted only when the width is known.
TLayout LayOut(const TPlot& plot) {
  TLayout layout;
  const QFontMetrics metrics(layout.Text);
  const QFontMetrics titleMetrics(layout.Title);
  const int line = metrics.height();
  TRange x, y;
  for (const TPlotLine& plotLine : plot.Lines) {
    for (const TPlotPoint& point : plotLine.Points) {
      x.Take(point.X);
      // Takes the ends of the error bar and not just the mean, so the whole bar fits: a mean of 10
      // with an error of 2 counts as 8 and 12.
      y.Take(point.Mean - point.Error.value_or(0));
      y.Take(point.Mean + point.Error.value_or(0));
    }
  }
  if (plot.Categories.empty()) {
    layout.X = NumericAxis(x.Padded(0.05, 1));
  } else {
    // Half a place is left at either end, so three categories span -0.5 to 2.5 and the first tick
    // stands a sixth of the way across.
    layout.X.Range = {-0.5, static_cast<double>(plot.Categories.size()) - 0.5};
    for (std::size_t k = 0; k < plot.Categories.size(); ++k) {
      layout.X.Ticks.push_back(static_cast<double>(k));
      layout.X.Labels.push_back(QString::fromStdString(plot.Categories[k]));
    }
  }
  layout.Y = NumericAxis(y.Padded(0.08, 1));
  int yLabels = 0;
  for (const QString& label : layout.Y.Labels) yLabels = std::max(yLabels, metrics.horizontalAdvance(label));
  // A single line needs a legend only when it has a label to show.
  layout.HasLegend = plot.Lines.size() > 1 || (plot.Lines.size() == 1 && !plot.Lines[0].Label.empty());
  int legendWidth = 0;
  if (layout.HasLegend) {
    legendWidth = metrics.horizontalAdvance(QString::fromStdString(plot.LegendTitle));
    for (const TPlotLine& plotLine : plot.Lines) {
      legendWidth =
          std::max(legendWidth, SampleWidth + Gap + metrics.horizontalAdvance(QString::fromStdString(plotLine.Label)));
    }
    legendWidth += 2 * Gap;
  }
  // From the left: the margin, the turned y name (one text line thick), the tick labels and the
  // ticks, with a gap on both sides of the labels. DrawAxes places its texts by the same sums.
  const int left = Margin + line + Gap + yLabels + Gap + TickLength;
  const int top = Margin + titleMetrics.height() + 2 * Gap;
  // With a legend, the area keeps at least 400 pixels however wide the labels are; the figure
  // grows instead.
  const int width = std::max(Width, left + 400 + 2 * Gap + legendWidth + Margin);
  const int areaWidth = width - left - Margin - (layout.HasLegend ? legendWidth + 2 * Gap : 0);
  // One row more than there are lines, for the legend's title. The area is made at least this
  // high, so the legend never reaches below it.
  const int legendHeight = layout.HasLegend ? (static_cast<int>(plot.Lines.size()) + 1) * line + 2 * Gap : 0;
  layout.Area = QRect(left, top, areaWidth, std::max(AreaHeight, legendHeight));
  layout.LegendLeft = layout.Area.right() + 2 * Gap;
  for (const std::string& text : plot.Caption) {
    for (const QString& wrapped : WrappedText(metrics, text, width - 2 * Margin)) layout.Caption.push_back(wrapped);
  }
  // Room under the area for the ticks, a row of tick labels and the x name. A change to the rows
  // in DrawAxes has to be made here too, or the caption runs into them.
  const int captionTop = layout.Area.bottom() + TickLength + Gap + 2 * line + Gap;
  layout.Size = QSize(width, captionTop + static_cast<int>(layout.Caption.size()) * line + Margin);
  return layout;
}

// Linear and not clamped: in a range of 1.5 to 12.5, the value 7 lands halfway between from and
// to. For y, callers pass the bottom as from and the top as to, because pixels count downwards.
// The range must not be empty.
double Along(const TRange& range, double value, double from, double to) {
  return from + (value - range.Low) / (range.High - range.Low) * (to - from);
}

// Uses the pen and brush the caller has set. The shapes are scaled singly around the radius of 5:
// the circle is 10 pixels across, the square 9, the diamond 13 high.
void DrawMark(QPainter& painter, TMark mark, QPointF at) {
  const double r = MarkRadius;
  switch (mark) {
    case TMark::Circle:
      painter.drawEllipse(at, r, r);
      break;
    case TMark::Square:
      painter.drawRect(QRectF(at.x() - r * 0.9, at.y() - r * 0.9, 1.8 * r, 1.8 * r));
      break;
    case TMark::Triangle:
      painter.drawPolygon(
          QPolygonF({at + QPointF(0, -1.2 * r), at + QPointF(1.1 * r, 0.8 * r), at + QPointF(-1.1 * r, 0.8 * r)}));
      break;
    case TMark::Diamond:
      painter.drawPolygon(
          QPolygonF({at + QPointF(0, -1.3 * r), at + QPointF(r, 0), at + QPointF(0, 1.3 * r), at + QPointF(-r, 0)}));
      break;
    case TMark::InvertedTriangle:
      painter.drawPolygon(
          QPolygonF({at + QPointF(0, 1.2 * r), at + QPointF(1.1 * r, -0.8 * r), at + QPointF(-1.1 * r, -0.8 * r)}));
      break;
  }
}

void DrawAxes(QPainter& painter, const TPlot& plot, const TLayout& layout) {
  const QFontMetrics metrics(layout.Text);
  const QRect& area = layout.Area;
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // Moved in by half a pixel, so the one-pixel line covers whole pixels just inside the area.
  painter.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
  for (std::size_t k = 0; k < layout.X.Ticks.size(); ++k) {
    const double at = Along(layout.X.Range, layout.X.Ticks[k], area.left(), area.right());
    painter.drawLine(QPointF(at, area.bottom()), QPointF(at, area.bottom() + TickLength));
    // The box is only something to centre the text in; neighbouring boxes may overlap, as nothing
    // but text is drawn in them.
    const QRectF label(at - 200, area.bottom() + TickLength + 2, 400, metrics.height());
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, layout.X.Labels[k]);
  }
  for (std::size_t k = 0; k < layout.Y.Ticks.size(); ++k) {
    const double at = Along(layout.Y.Range, layout.Y.Ticks[k], area.bottom(), area.top());
    painter.drawLine(QPointF(area.left() - TickLength, at), QPointF(area.left(), at));
    const QRectF label(0, at - metrics.height() / 2.0, area.left() - TickLength - 3, metrics.height());
    painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, layout.Y.Labels[k]);
  }
  painter.drawText(
      QRect(area.left(), area.bottom() + TickLength + metrics.height() + Gap, area.width(), metrics.height()),
      Qt::AlignHCenter, QString::fromStdString(plot.XName));
  // After the turn, the painter's x runs up the page and its y to the right, so a box as long as
  // the area is high, centred on 0, sets the name along the axis. Without the restore, all later
  // drawing would be turned as well.
  painter.save();
  painter.translate(Margin, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(plot.YName));
  painter.restore();
}

void DrawLines(QPainter& painter, const TPlot& plot, const TLayout& layout) {
  const QRect& area = layout.Area;
  const auto place = [&](double x, double y) {
    return QPointF(Along(layout.X.Range, x, area.left(), area.right()),
                   Along(layout.Y.Range, y, area.bottom(), area.top()));
  };
  for (std::size_t k = 0; k < plot.Lines.size(); ++k) {
    // The table's colours have no alpha byte; this QColor constructor ignores alpha and makes them
    // opaque.
    const QColor colour(LineColours[k % std::size(LineColours)]);
    const TMark mark = Marks[k % std::size(Marks)];
    const TPlotLine& line = plot.Lines[k];
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    QPolygonF through;
    // Points are joined in stored order, so they must be sorted by X or the line doubles back.
    for (const TPlotPoint& point : line.Points) through << place(point.X, point.Mean);
    painter.drawPolyline(through);
    painter.setPen(QPen(colour, 1.5));
    for (const TPlotPoint& point : line.Points) {
      // A missing, zero or negative error draws neither bar nor caps.
      if (!point.Error || *point.Error <= 0) continue;
      const QPointF low = place(point.X, point.Mean - *point.Error);
      const QPointF high = place(point.X, point.Mean + *point.Error);
      painter.drawLine(low, high);
      painter.drawLine(low - QPointF(CapHalfWidth, 0), low + QPointF(CapHalfWidth, 0));
      painter.drawLine(high - QPointF(CapHalfWidth, 0), high + QPointF(CapHalfWidth, 0));
    }
    painter.setBrush(colour);
    // Marks come after the line and bars to lie on top of them, and the white rim sets apart marks
    // that overlap.
    painter.setPen(QPen(Qt::white, 1));
    for (const TPlotPoint& point : line.Points) DrawMark(painter, mark, place(point.X, point.Mean));
    if (!plot.NBesidePoints) continue;
    painter.setPen(colour);
    for (const TPlotPoint& point : line.Points) {
      // The text's baseline starts 8 pixels right of the point and 7 above it, clear of the mark.
      const QPointF at = place(point.X, point.Mean) + QPointF(MarkRadius + 3, -MarkRadius - 2);
      painter.drawText(at, QStringLiteral("n=%1").arg(point.N));
    }
  }
}

// Call only when the layout has a legend, since otherwise no room was kept for it. Colours and
// marks are picked by the same index and remainder as in DrawLines; the two must change together.
void DrawLegend(QPainter& painter, const TPlot& plot, const TLayout& layout) {
  const QFontMetrics metrics(layout.Text);
  const int line = metrics.height();
  int y = layout.Area.top() + Gap;
  const int x = layout.LegendLeft + Gap;
  painter.setPen(Qt::black);
  // Text drawn at a point stands on its baseline, so the ascent is added to the row's top.
  painter.drawText(QPoint(x, y + metrics.ascent()), QString::fromStdString(plot.LegendTitle));
  for (std::size_t k = 0; k < plot.Lines.size(); ++k) {
    y += line;
    const QColor colour(LineColours[k % std::size(LineColours)]);
    const double middle = y + line / 2.0;
    painter.setPen(QPen(colour, 2));
    painter.drawLine(QPointF(x, middle), QPointF(x + SampleWidth, middle));
    painter.setBrush(colour);
    painter.setPen(QPen(Qt::white, 1));
    DrawMark(painter, Marks[k % std::size(Marks)], QPointF(x + SampleWidth / 2.0, middle));
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x + SampleWidth + Gap, y + metrics.ascent()), QString::fromStdString(plot.Lines[k].Label));
  }
}

}  // namespace

QSize PlotSize(const TPlot& plot) { return LayOut(plot).Size; }

void DrawPlot(QPainter& painter, const TPlot& plot) {
  const TLayout layout = LayOut(plot);
  DrawFigureTitle(painter, plot.Title, Margin);
  DrawAxes(painter, plot, layout);
  // The clip must be gone before the legend, which lies to the right of the area and would be cut
  // away.
  painter.save();
  painter.setClipRect(layout.Area);
  DrawLines(painter, plot, layout);
  painter.restore();
  if (layout.HasLegend) DrawLegend(painter, plot, layout);
  // Counted up from the bottom edge, this gives the same place as captionTop in LayOut.
  const int height = static_cast<int>(layout.Caption.size()) * QFontMetrics(layout.Text).height();
  DrawTextLines(painter, layout.Caption, QPoint(Margin, layout.Size.height() - Margin - height));
}

}  // namespace quarnel
