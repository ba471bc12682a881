/*
 * Samples the run on a timer and shows the result as a table of measures and a line plot of one of
 * them. Showing the window starts the timer and hiding it stops it. Each tick asks the view to
 * look at the session, and the table and plot are refilled only if Look returns true. Choosing
 * another measure redraws the plot from what the view already holds, without a new look. The plot
 * widget keeps its own list of points and paints from that alone.
 */
#include "ui/measures_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quarnel {

namespace {

// Looks at the run this often while shown: a measure costs a third of a
// step at 101 x 101, so not at every step of a fast run.
constexpr int LookInterval = 200;  // milliseconds
constexpr int Margin = 6;
constexpr int Gap = 8;  // between the form and the view beside it

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TMeasurePlot::TMeasurePlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 160);
  setObjectName(QStringLiteral("MeasurePlot"));
}

// The points replace the old ones whole; update() only schedules the repaint, so paintEvent reads
// them later.
void TMeasurePlot::Show(std::vector<std::pair<double, double>> points) {
  FPoints = std::move(points);
  update();
}

void TMeasurePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const TPlotRange range = TMeasuresView::Range(FPoints);
  const QFontMetrics metrics(font());
  // The label column is sized from a sample text in the current font, so the plot area moves with
  // the font.
  const int left = metrics.horizontalAdvance(QStringLiteral("-0.000000")) + Margin;
  const QRect area(left, Margin, width() - left - Margin, height() - 2 * Margin - metrics.height());
  painter.setPen(Qt::black);
  painter.drawRect(area);
  painter.drawText(QRect(0, area.top(), left - Margin / 2, metrics.height()), Qt::AlignRight,
                   QString::number(range.ValueHigh, 'g', 6));
  painter.drawText(QRect(0, area.bottom() - metrics.height(), left - Margin / 2, metrics.height()), Qt::AlignRight,
                   QString::number(range.ValueLow, 'g', 6));
  const int textTop = area.bottom() + 2;
  painter.drawText(QRect(area.left(), textTop, area.width(), metrics.height()), Qt::AlignLeft,
                   QStringLiteral("step %1").arg(range.StepLow));
  painter.drawText(QRect(area.left(), textTop, area.width(), metrics.height()), Qt::AlignRight,
                   QStringLiteral("step %1").arg(range.StepHigh));
  // With no points the frame and range labels still appear, so Range has to accept an empty list.
  if (FPoints.empty()) return;
  // Maps a step and value to pixels, with y growing downwards from the bottom edge. With steps 0
  // to 100, a left edge at 70 and a width of 244, step 50 lands at x = 70 + 0.5 * 244 = 192. Both
  // spans are divisors, so Range must keep each high end apart from its low end, even for a single
  // point or a constant value.
  const auto place = [&](const std::pair<double, double>& point) {
    return QPointF(area.left() + (point.first - range.StepLow) / (range.StepHigh - range.StepLow) * area.width(),
                   area.bottom() - (point.second - range.ValueLow) / (range.ValueHigh - range.ValueLow) * area.height());
  };
  QPainterPath line(place(FPoints.front()));
  for (const auto& point : FPoints) line.lineTo(place(point));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 160), 1.5));
  painter.drawPath(line);
  // A single point gives a line of no length, so the circles are what makes it visible.
  for (const auto& point : FPoints) painter.drawEllipse(place(point), 1.5, 1.5);
}

// The commands are held by reference and must outlive this window.
TMeasuresWindow::TMeasuresWindow(QWidget* parent, const TWindowCommands& commands)
    : QDialog(parent, Qt::Tool), FCommands(commands) {
  setObjectName(QStringLiteral("MeasuresWindow"));
  setWindowTitle(QStringLiteral("Measures"));
  FTable = new QTableWidget(static_cast<int>(std::size(MeasureNames)), 2, this);
  FTable->setObjectName(QStringLiteral("MeasureTable"));
  FTable->setHorizontalHeaderLabels({QStringLiteral("measure"), QStringLiteral("value")});
  FTable->verticalHeader()->hide();
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Every row in sight, as compact as the text allows.
  const int rowHeight = fontMetrics().height() + 4;
  FTable->verticalHeader()->setDefaultSectionSize(rowHeight);
  FTable->setMinimumHeight(FTable->rowCount() * rowHeight + FTable->horizontalHeader()->sizeHint().height() + 4);
  FChoice = new QComboBox(this);
  FChoice->setObjectName(QStringLiteral("MeasureChoice"));
  FChoice->setAccessibleName(QStringLiteral("Measure to plot against the step"));
  for (const char* name : MeasureNames) FChoice->addItem(QString::fromLatin1(name));
  // The name must be in MeasureNames: findText would give -1 otherwise, which ShowPlot casts to an
  // index.
  FChoice->setCurrentIndex(FChoice->findText(QStringLiteral("extent")));
  FPlot = new TMeasurePlot(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTable, 3);
  layout->addWidget(FChoice);
  layout->addWidget(FPlot, 2);
  resize(340, sizeHint().height());
  FTimer = new QTimer(this);
  FTimer->setInterval(LookInterval);
  connect(FTimer, &QTimer::timeout, this, &TMeasuresWindow::Refresh);
  // Connected last, because filling the box and choosing the entry above change its index before
  // FPlot exists.
  connect(FChoice, &QComboBox::currentIndexChanged, this, [this] { ShowPlot(); });
}

void TMeasuresWindow::Refresh() {
  if (!FView.Look(FCommands.Session())) return;
  ShowRows();
  ShowPlot();
}

void TMeasuresWindow::ShowRows() {
  const std::vector<TMeasureRow>& rows = FView.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    for (const auto& [column, text] : {std::pair{0, &rows[i].Name}, std::pair{1, &rows[i].Value}}) {
      // Cells are created on the first fill and reused afterwards; the table owns them. Rows() may
      // not exceed the table's row count, as setItem ignores a row outside it.
      if (FTable->item(row, column) == nullptr) FTable->setItem(row, column, new QTableWidgetItem);
      FTable->item(row, column)->setText(Text(*text));
    }
  }
}

// The box was filled in MeasureNames order, so its index serves as the measure's index.
void TMeasuresWindow::ShowPlot() { FPlot->Show(FView.Points(static_cast<std::size_t>(FChoice->currentIndex()))); }

void TMeasuresWindow::showEvent(QShowEvent* event) {
  // Beside the form where the screen has room, so that it hides nothing.
  if (!FPlaced && parentWidget() != nullptr) {
    // Set even when there is no room, so placement is tried once and a later show keeps the user's
    // position.
    FPlaced = true;
    const QRect form = parentWidget()->window()->frameGeometry();
    const QRect screen = parentWidget()->screen()->availableGeometry();
    if (form.right() + Gap + frameGeometry().width() <= screen.right()) move(form.right() + Gap, form.top());
  }
  QDialog::showEvent(event);
  // Fills the window at once instead of after the first interval.
  Refresh();
  FTimer->start();
}

void TMeasuresWindow::hideEvent(QHideEvent* event) {
  FTimer->stop();
  QDialog::hideEvent(event);
}

}  // namespace quarnel
