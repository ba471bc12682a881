#pragma once
// The window's measures view: a tool window beside the form with the
// crystal's measures as a table, live while the run goes, and a plot of the
// measure chosen above it against the step, laid out as the page's. It
// looks at the run now and then while it is shown (MeasuresMilliseconds).
#include <QDialog>

#include "front/measures_view.h"
#include "ui/window_commands.h"

class QComboBox;
class QTableWidget;
class QTimer;

namespace quarnel {

class TMeasurePlot : public QWidget {
 public:
  explicit TMeasurePlot(QWidget* parent);
  void Show(std::vector<std::pair<double, double>> points);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::pair<double, double>> FPoints;
};

class TMeasuresWindow : public QDialog {
 public:
  TMeasuresWindow(QWidget* parent, const TWindowCommands& commands);
  // Looks at the run now.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowRows();
  void ShowPlot();

  const TWindowCommands& FCommands;
  TMeasuresView FView;
  QTableWidget* FTable;
  QComboBox* FChoice;
  TMeasurePlot* FPlot;
  QTimer* FTimer;
  bool FPlaced = false;
};

}  // namespace quarnel
