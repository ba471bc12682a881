#pragma once
// The main window: the lattice, the parameter fields, the two buttons, the
// step counter and the potential chart, with the handlers that bind them to
// the growth model.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/run_options.h"
#include "model/parameters.h"
#include "model/session.h"
#include "model/state_file.h"
#include "render/chart_binding.h"
#include "front/form_run.h"
#include "ui/error_box.h"
#include "ui/movie_recording.h"
#include "ui/status_line.h"
#include "ui/window_commands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTimer;

namespace quarnel {

class TCaptionLabel;
class TFileReading;
class TFormScale;
class TWindowActions;
class TLatticeImage;
class TLatticePanel;
class TLineChart;
class TLongStep;

// The window hands the user's edits and clicks to its session and shows
// what the session holds; its menu and keys reach it as TWindowCommands.
class TForm1 : public QWidget, private TWindowCommands {
 public:
  // showError shows an error's message to the user (default: a modal
  // message box); decimalSymbol is the one of the regional settings unless
  // given.
  explicit TForm1(TShowError showError = {}, QString decimalSymbol = {});
  ~TForm1() override;

  const TSession& Session() const override { return *FSession; }
  const TSimulation& Simulation() const { return FSession->Simulation(); }
  // The totals of the steps since the last reset.
  const TRunHistory& History() const { return FSession->History(); }
  // The menu bar, the context menu and the keys.
  TWindowActions& Actions() const { return *FActions; }
  // The form's client area below the menu bar: the layout's components,
  // at their places.
  QWidget& Client() const { return *FClient; }

  // What the timer does at each event: one step, unless a text being typed
  // holds it back, under the error reporter's rules.
  void TimerStep();
  // Runs a handler and shows the error that leaves it, as the buttons do.
  void RunHandler(const std::function<void()>& handler) override { FRun->Errors().Run(handler); }

  // The handlers.
  void FormCreate();
  void Timer1Timer();
  void B_stopClick();
  void B_setupClick();
  void Cb_FieldClick();
  void E_multiChange();
  void FormDestroy();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The components the handlers use, by the names of the window's layout
  // (front/form_layout.h), which creates them all; each carries its name as
  // its object name too.
  TCaptionLabel* lbl_Steps;
  TLatticePanel* ZeichenPanel;
  QPushButton* B_setup;
  QPushButton* B_stop;
  TLineChart* Chart1;
  QLineEdit* E_multi;
  QCheckBox* Cb_aging;
  QCheckBox* Cb_rand;
  QCheckBox* Cb_Field;
  QTimer* Timer1;
  TLatticeImage* LatticeImage = nullptr;

  void CreateComponents();
  // The component of that object name.
  template <class T>
  T* Named(std::string_view name) const {
    return findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  }
  // Below the chart, beside the 26 components: the status line and the
  // pace.
  void CreateStatusBand();
  void UpdateStatus();
  void FitOuterSize();
  void ConnectEvents();
  void CreateLatticeImage();
  void RepaintLattice();
  void Recolour();
  void RecolourEdited();
  // The session keeps every text and check box as the user leaves it.
  void KeepText(TField field);

  // TWindowCommands.
  void StartStop() override;
  void NewSetup() override;
  void NewSetupFrom(std::uint64_t seed) override;
  void OpenPreset(const TPreset& preset) override;
  bool Running() const override;
  void SetStopAtEdge(bool stop) override;
  void StepOnce() override { TimerStep(); }
  const TChartPicture& ChartPicture() const override;
  void StartRecording(const QString& path, std::int32_t every) override;
  void StopRecording() override;
  bool Recording() const override { return FRecording.has_value(); }
  void OpenState(const QString& path) override;
  void OpenPicture(const QString& path) override;
  // What an opened file held, once it is read.
  void ShowPictureRun(const std::string& name, const std::vector<std::string>& arguments);
  void ShowState(TSavedState state);
  // The run's texts and boxes in the form, as if the user had typed them.
  void ShowRun(const TRunOptions& run);
  // The frame of the step just done, while a movie is recorded.
  void RecordFrame();

  // The fields and check boxes in the order of their tables.
  std::array<QLineEdit*, Fields.size()> FEdits{};
  std::array<QCheckBox*, CheckBoxes.size()> FCheckBoxes{};
  TShowError FShowError;
  QString FDecimalSymbol;
  std::unique_ptr<TChartBinding> FChartBinding;
  std::unique_ptr<TSession> FSession;
  // The rules of the form: boxes, marks, the timer's steps, the status.
  std::unique_ptr<TFormRun> FRun;
  TWindowActions* FActions = nullptr;
  TLongStep* FLongStep = nullptr;
  TFileReading* FReading = nullptr;
  // The last timer step was taken back before it ended.
  bool FStepTakenBack = false;
  // The seed the next new setup starts from, when one was asked for.
  std::optional<std::uint64_t> FNextSeed;
  std::optional<TMovieRecording> FRecording;
  TStatusLine* FStatusLine = nullptr;
  QTimer* FNoteTimer = nullptr;  // takes the status line's note away
  std::unique_ptr<TFormScale> FFormScale;
  QComboBox* FPaceBox = nullptr;
  QSize FFrame{-1, -1};  // the window manager's frame the size was fitted to
  // The window grows by the bar's height; the form below keeps its size.
  QMenuBar* FMenuBar = nullptr;
  QWidget* FClient = nullptr;
  int BarHeight() const;
};

}  // namespace quarnel
