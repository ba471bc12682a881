/*
 * Shows a running session's measures in a small tool window. While the window is visible a timer
 * calls Refresh, which asks the view whether the session holds something new and only then refills
 * the table and the plot. The combo box chooses the plotted measure, and a change of it redraws
 * from the points the view already has, with no new look at the session. Hiding the window stops
 * the timer, and showing it refreshes at once and starts it again.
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

#include "front/measures_plot.h"
#include "front/refresh_times.h"
#include "render/chart/scale_props.h"

namespace quarnel {

namespace {

constexpr int Gap = 8;  // between the form and the view beside it

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

QRectF Rect(const TPlotRect& rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

}  // namespace

TMeasurePlot::TMeasurePlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 160);
  setObjectName(QStringLiteral("MeasurePlot"));
  // The page's plot too draws in the chart's font.
  setFont(DefaultChartFont());
}

void TMeasurePlot::Show(std::vector<std::pair<double, double>> points) {
  FPoints = std::move(points);
  update();
}

void TMeasurePlot::paintEvent(QPaintEvent*) {
  const QFontMetricsF metrics(font());
  // The layout is worked out at each paint from the current size, so a resize needs no handler.
  // The callback measures texts in the widget's font, the one the painter starts with, so reserved
  // and drawn widths agree.
  const TMeasurePlotLayout plot = LayOutMeasurePlot(
      width(), height(), FPoints, [&](const std::string& text) { return metrics.horizontalAdvance(Text(text)); });
  QPainter painter(this);
  // Fractional places and widths, as the page's canvas draws them.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), Colour(PlotBackgroundRgb));
  painter.setPen(QPen(Colour(PlotInkRgb), 1));
  painter.drawRect(Rect(plot.Frame));
  for (const TPlotText& text : plot.Texts) painter.drawText(QPointF(text.X, text.Y), Text(text.Text));
  // Without points the frame and the texts still stand; front() below needs at least one point.
  if (plot.Points.empty()) return;
  QPainterPath line(QPointF(plot.Points.front().first, plot.Points.front().second));
  for (const auto& [x, y] : plot.Points) line.lineTo(x, y);
  painter.setPen(QPen(Colour(PlotCurveRgb), PlotCurveWidth));
  painter.drawPath(line);
  for (const TPlotRect& mark : plot.Marks) painter.fillRect(Rect(mark), Colour(PlotCurveRgb));
}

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
  FChoice->setCurrentIndex(FChoice->findText(QStringLiteral("extent")));
  FPlot = new TMeasurePlot(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTable, 3);
  layout->addWidget(FChoice);
  layout->addWidget(FPlot, 2);
  resize(340, sizeHint().height());
  FTimer = new QTimer(this);
  FTimer->setInterval(MeasuresMilliseconds);
  connect(FTimer, &QTimer::timeout, this, &TMeasuresWindow::Refresh);
  // Connected after the box is filled and "extent" is chosen: the first addItem already changes
  // the current index and would otherwise call ShowPlot during construction.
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
      // A cell's item is made once and then belongs to the table; later refreshes only change its
      // text.
      if (FTable->item(row, column) == nullptr) FTable->setItem(row, column, new QTableWidgetItem);
      FTable->item(row, column)->setText(Text(*text));
    }
  }
}

// The box was filled in the order of MeasureNames, so its index serves as the number of the
// measure in the view.
void TMeasuresWindow::ShowPlot() { FPlot->Show(FView.Points(static_cast<std::size_t>(FChoice->currentIndex()))); }

void TMeasuresWindow::showEvent(QShowEvent* event) {
  // Beside the form where the screen has room, so that it hides nothing.
  if (!FPlaced && parentWidget() != nullptr) {
    // Set even when the screen lacks room, so the window is placed at most once and stays where
    // the user moves it.
    FPlaced = true;
    const QRect form = parentWidget()->window()->frameGeometry();
    const QRect screen = parentWidget()->screen()->availableGeometry();
    // With the form's right edge at 999 and a width of 340, 999 + 8 + 340 = 1347 fits a screen
    // ending at 1919, and the window moves to x = 1007.
    if (form.right() + Gap + frameGeometry().width() <= screen.right()) move(form.right() + Gap, form.top());
  }
  QDialog::showEvent(event);
  // Fills the window now instead of leaving it stale until the timer's first interval has passed.
  Refresh();
  FTimer->start();
}

void TMeasuresWindow::hideEvent(QHideEvent* event) {
  FTimer->stop();
  QDialog::hideEvent(event);
}

}  // namespace quarnel
