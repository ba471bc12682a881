#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QCloseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "files/input_file.h"
#include "front/file_offers.h"
#include "front/form_layout.h"
#include "front/help_texts.h"
#include "front/input_kinds.h"
#include "front/movie_recorder.h"
#include "front/picture_run.h"
#include "front/presets.h"
#include "front/refresh_times.h"
#include "model/setup_check.h"
#include "model/state_file.h"
#include "system/cores.h"
#include "system/memory_probe.h"
#include "ui/caption_label.h"
#include "ui/chart/line_chart.h"
#include "ui/file_reading.h"
#include "ui/form_scale.h"
#include "ui/widget_marks.h"
#include "ui/lattice_view.h"
#include "ui/long_step.h"
#include "ui/run_pace.h"
#include "ui/window_actions.h"

namespace quarnel {

namespace {

constexpr int TimerInterval = 1;  // milliseconds

// The window's font: Tahoma (see layout_font.h), a plain sans where it is
// missing, with characters 10 pixels high.
QFont WindowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  return font;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect Rect(const TBox& box) { return {box.Left, box.Top, box.Width, box.Height}; }

TCaptionLabel* MakeLabel(QWidget* parent, std::string_view name, const QString& caption, QRect box,
                         bool rightAligned) {
  auto* label = new TCaptionLabel(parent, caption, box, rightAligned);
  label->setObjectName(Text(name));
  return label;
}

template <class T>
T* Place(T* widget, std::string_view name, QRect box) {
  widget->setObjectName(Text(name));
  widget->setGeometry(box);
  return widget;
}

// A check box keeps its place but grows to show its whole caption in the
// fonts at hand.
QCheckBox* MakeCheckBox(QWidget* parent, std::string_view name, const QString& caption, QRect box) {
  auto* checkBox = Place(new QCheckBox(caption, parent), name, box);
  checkBox->resize(std::max(box.width(), checkBox->sizeHint().width()), box.height());
  return checkBox;
}

}  // namespace

TForm1::TForm1(TShowError showError, QString decimalSymbol)
    : FShowError(showError ? std::move(showError) : ShowErrorBox),
      FDecimalSymbol(decimalSymbol.isEmpty() ? QLocale::system().decimalPoint() : std::move(decimalSymbol)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quarnel"));
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  move(0, 0);
  FMenuBar = new QMenuBar(this);
  FMenuBar->setObjectName(QStringLiteral("MenuBar"));
  FClient = new QWidget(this);
  FClient->setObjectName(QStringLiteral("FormClient"));
  resize(FormWidth, FormHeight);
  CreateComponents();
  FChartBinding = std::make_unique<TChartBinding>(Chart1->Picture());
  TSessionOptions options;
  options.DecimalSymbol = FDecimalSymbol.toStdString();
  options.KeepHistory = true;
  options.Cores = UsableCores();
  FSession = std::make_unique<TSession>(options, FChartBinding.get());
  FRun = std::make_unique<TFormRun>(
      *FSession,
      [this](const std::string& text) {
        // The box is modal: what the failed handler drew must be on the
        // screen before it opens.
        if (LatticeImage != nullptr) LatticeImage->repaint();
        FShowError(QString::fromStdString(text));
      },
      true,
      [this](std::optional<TField> field, const std::string& message) {
        ShowMark(field ? static_cast<QWidget*>(FEdits[static_cast<std::size_t>(*field)]) : lbl_Steps,
                 QString::fromStdString(message));
      });
  FReading = new TFileReading(this);
  FLongStep = new TLongStep(*this, *B_stop, [this](std::optional<std::pair<std::int32_t, std::int32_t>> progress) {
    FRun->Status().LongStep = progress;
    UpdateStatus();
  });
  FSession->SetStopRequest(FLongStep);
  FActions = new TWindowActions(*this, *this, *Timer1, {ZeichenPanel, Chart1});
  FActions->FillMenuBar(*FMenuBar);
  resize(FormWidth, FormHeight + BarHeight());
  CreateStatusBand();
  ConnectEvents();
  FRun->Errors().Run([this] { FormCreate(); });
  // The image exists from here on: the status line tells of the cell under
  // the mouse.
  if (LatticeImage != nullptr) {
    LatticeImage->setMouseTracking(true);
    LatticeImage->installEventFilter(this);
  }
  FFormScale = std::make_unique<TFormScale>(*FClient, LatticeImage);
  // What a screen reader says of the components without a caption.
  const auto name = [this](const TComponentInfo& component) {
    const std::string_view spoken = AccessibleName(component.Kind);
    if (!spoken.empty()) Named<QWidget>(component.Name)->setAccessibleName(Text(spoken));
  };
  for (const TComponentInfo& component : FormComponents) name(component);
  for (const TComponentInfo& component : StatusBand) name(component);
  UpdateStatus();
}

TForm1::~TForm1() {
  Timer1->stop();
  // A field that loses the focus while the window goes would report it to a
  // form that is no longer there.
  for (QLineEdit* edit : FEdits) edit->disconnect(this);
  FormDestroy();
}

void TForm1::CreateComponents() {
  const std::string symbol = FDecimalSymbol.toStdString();
  for (const TComponentInfo& component : FormComponents) {
    const QRect box = Rect(component.Place);
    const QString caption = Text(ComponentCaption(component));
    switch (component.Kind) {
      case TComponentKind::Label:
        MakeLabel(FClient, component.Name, caption, box, component.RightAligned);
        break;
      case TComponentKind::Panel:
        Place(new TLatticePanel(FClient), component.Name, box)->setFocusPolicy(Qt::TabFocus);
        break;
      case TComponentKind::Button:
        Place(new QPushButton(caption, FClient), component.Name, box);
        break;
      case TComponentKind::Chart:
        Place(new TLineChart(FClient), component.Name, box);
        break;
      case TComponentKind::Edit: {
        const TField field = *component.Field;
        auto* edit =
            Place(new QLineEdit(QString::fromStdString(DefaultText(field, symbol)), FClient), component.Name, box);
        edit->setToolTip(QString::fromStdString(FieldToolTip(field, symbol)));
        FEdits[static_cast<std::size_t>(field)] = edit;
        break;
      }
      case TComponentKind::CheckBox: {
        QCheckBox* checkBox = MakeCheckBox(FClient, component.Name, caption, box);
        checkBox->setToolTip(QString::fromStdString(CheckBoxToolTip(*component.CheckBox)));
        FCheckBoxes[static_cast<std::size_t>(*component.CheckBox)] = checkBox;
        break;
      }
      case TComponentKind::Timer: {
        auto* timer = new QTimer(this);
        timer->setObjectName(Text(component.Name));
        timer->setInterval(TimerInterval);
        timer->start();  // enabled from the start; its events come with the message loop
        break;
      }
      case TComponentKind::StatusLine:
      case TComponentKind::PaceBox:
        break;
    }
  }
  lbl_Steps = Named<TCaptionLabel>("lbl_Steps");
  ZeichenPanel = Named<TLatticePanel>("ZeichenPanel");
  B_setup = Named<QPushButton>("B_setup");
  B_stop = Named<QPushButton>("B_stop");
  Chart1 = Named<TLineChart>("Chart1");
  E_multi = Named<QLineEdit>("E_multi");
  Cb_aging = Named<QCheckBox>("Cb_aging");
  Cb_rand = Named<QCheckBox>("Cb_rand");
  Cb_Field = Named<QCheckBox>("Cb_Field");
  Timer1 = Named<QTimer>("Timer1");
  FNoteTimer = new QTimer(this);
  FNoteTimer->setSingleShot(true);
  FNoteTimer->setInterval(NoteMilliseconds);
  connect(FNoteTimer, &QTimer::timeout, this, [this] {
    FRun->Status().Note.clear();
    UpdateStatus();
  });

  // The stored tab order.
  std::vector<const TComponentInfo*> tabOrder;
  for (const TComponentInfo& component : FormComponents) {
    if (component.TabOrder != NoTab) tabOrder.push_back(&component);
  }
  std::ranges::sort(tabOrder, {}, &TComponentInfo::TabOrder);
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    setTabOrder(Named<QWidget>(tabOrder[i - 1]->Name), Named<QWidget>(tabOrder[i]->Name));
  }
}

void TForm1::CreateStatusBand() {
  FStatusLine = Place(new TStatusLine(FClient), "StatusLine", Rect(Component("StatusLine").Place));
  FPaceBox = Place(new QComboBox(FClient), "PaceBox", Rect(Component("PaceBox").Place));
  FActions->ConnectPaceBox(*FPaceBox);
  auto* refresh = new QTimer(this);
  refresh->setInterval(StatusMilliseconds);
  connect(refresh, &QTimer::timeout, this, &TForm1::UpdateStatus);
  refresh->start();
}

void TForm1::UpdateStatus() {
  TStatus& status = FRun->Status();
  // A menu or a dialog takes the mouse without the lattice hearing that it
  // left: its cell is no longer under the mouse.
  if (QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != nullptr) {
    status.Pointer.reset();
  }
  status.Running = Timer1->isActive();
  status.Recording = FRecording.has_value();
  status.Pace = FActions->Pace();
  FStatusLine->Show(status, *FSession);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LatticeImage && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
    if (event->type() == QEvent::MouseMove) {
      // In the picture's pixels, whatever the form's scale.
      const QPointF at = static_cast<QMouseEvent*>(event)->position() / (FFormScale ? FFormScale->Scale() : 1);
      FRun->Status().Pointer = std::pair{static_cast<int>(at.x()), static_cast<int>(at.y())};
    } else {
      FRun->Status().Pointer.reset();
    }
    UpdateStatus();
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::ConnectEvents() {
  // Handlers that draw have the lattice image repainted once when they end,
  // also when they fail half-way: the screen shows what they left.
  connect(Timer1, &QTimer::timeout, this, &TForm1::TimerStep);
  // First of all: a field's handlers read the text the user just left, and
  // a text set by the program counts too. (A user's edit signals
  // textEdited before textChanged.)
  for (const TFieldInfo& info : Fields) {
    QLineEdit* edit = FEdits[static_cast<std::size_t>(info.Field)];
    connect(edit, &QLineEdit::textEdited, this, [this, field = info.Field] { KeepText(field); });
    connect(edit, &QLineEdit::textChanged, this, [this, field = info.Field] { KeepText(field); });
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    connect(FCheckBoxes[static_cast<std::size_t>(info.Box)], &QCheckBox::toggled, this,
            [this, box = info.Box](bool checked) {
              FSession->SetChecked(box, checked);
              if (!ClickRecolours(box)) return;
              FRun->Errors().Run([this] { Cb_FieldClick(); });
              RepaintLattice();
            });
  }
  // Whatever the user changes, a failure after it is reported again.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{Cb_aging, Cb_rand, Cb_Field}) {
    connect(button, &QAbstractButton::clicked, this, [this] { FRun->Errors().Forget(); });
  }
  // Edits by the user only, not texts set by the program.
  for (const TFieldInfo& info : Fields) {
    QLineEdit* edit = FEdits[static_cast<std::size_t>(info.Field)];
    connect(edit, &QLineEdit::textEdited, this, [this, field = info.Field] {
      if (FRun->Edited(field)) RecolourEdited();
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, field = info.Field] {
      if (FRun->Left(field)) RecolourEdited();
    });
  }
  connect(B_stop, &QPushButton::clicked, this, [this] {
    if (const std::optional<std::size_t> pace = FRun->ButtonClicked()) FActions->SetPace(*pace);
    FRun->Errors().Run([this] { B_stopClick(); });
    UpdateStatus();
  });
  connect(B_setup, &QPushButton::clicked, this, [this] {
    FRun->NewSetup([this] { B_setupClick(); },
                   {[this](std::size_t pace) { FActions->SetPace(pace); },
                    [this](std::int32_t step) { lbl_Steps->SetCaption(QString::number(step)); },
                    [this] { RecordFrame(); }, [this] { RepaintLattice(); }, [this] { UpdateStatus(); }});
  });
}

void TForm1::RecolourEdited() {
  FRun->Errors().Run([this] { E_multiChange(); });
  RepaintLattice();
}

void TForm1::TimerStep() {
  // The timer goes on while a long step lets the events through.
  if (FLongStep->Running()) return;
  const TFormRun::TTickResult result = FRun->TimerStep(
      [this] {
        Timer1Timer();
        return !std::exchange(FStepTakenBack, false);
      },
      [this] {
        Timer1->stop();
        UpdateStatus();
      });
  if (result.Tick != TFormRun::TTick::Held) RepaintLattice();
  if (result.Tick == TFormRun::TTick::Done) RecordFrame();
  if (result.Reached) Timer1->stop();
  if (result.Pace) FActions->SetPace(*result.Pace);
  if (result.StatusChanged) UpdateStatus();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOuterSize();
}

// A movie being recorded ends with the window: the frames so far are the
// movie, as a second Ctrl+R would have written it.
void TForm1::closeEvent(QCloseEvent* event) {
  if (Recording()) RunHandler([this] { StopRecording(); });
  QWidget::closeEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOuterSize();
}

int TForm1::BarHeight() const { return FMenuBar->sizeHint().height(); }

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitOuterSize();
  FMenuBar->setGeometry(0, 0, width(), BarHeight());
  FClient->setGeometry(0, BarHeight(), width(), std::max(0, height() - BarHeight()));
  // The client area the layout was made for; a larger one scales the form.
  const QSize frame = FFrame.isValid() ? FFrame : QSize(0, 0);
  if (FFormScale) FFormScale->Fit(FClient->size(), QSize(FormWidth, FormHeight) - frame);
}

// The layout's size is the outer one, frame included. A window manager
// reports its frame only some time after the window is shown, so the client
// area is fitted again whenever the frame changes.
void TForm1::FitOuterSize() {
  // A maximised or minimised window keeps what the window manager gives it.
  if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QSize frame = frameGeometry().size() - geometry().size();
  if (frame == FFrame) return;
  FFrame = frame;
  resize(FormWidth - frame.width(), FormHeight - frame.height() + BarHeight());
}

void TForm1::RepaintLattice() {
  if (LatticeImage != nullptr) LatticeImage->update();
}

void TForm1::KeepText(TField field) {
  FSession->SetText(field, FEdits[static_cast<std::size_t>(field)]->text().toStdString());
}

void TForm1::StartStop() { B_stop->click(); }

void TForm1::NewSetup() { B_setup->click(); }

void TForm1::NewSetupFrom(std::uint64_t seed) {
  FNextSeed = seed;
  B_setup->click();
}

void TForm1::ShowRun(const TRunOptions& run) {
  for (const TFieldInfo& info : Fields) {
    const std::optional<std::string>& text = run.Text(info.Field);
    FEdits[static_cast<std::size_t>(info.Field)]->setText(
        QString::fromStdString(text ? *text : DefaultText(info.Field, FDecimalSymbol.toStdString())));
    FRun->Left(info.Field);
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    FCheckBoxes[static_cast<std::size_t>(info.Box)]->setChecked(run.IsChecked(info.Box));
  }
}

// As if the user typed the preset's texts and ticked its boxes, then asked
// for a new setup with its seed; a stopped run starts, to show the crystal.
void TForm1::OpenPreset(const TPreset& preset) {
  const TRunOptions run = PresetRun(preset, FDecimalSymbol.toStdString());
  ShowRun(run);
  NewSetupFrom(*run.Seed);
  if (!Running()) StartStop();
}

void TForm1::OpenPicture(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  std::unique_ptr<TInputFile> file;
  try {
    file = std::make_unique<TInputFile>(QFile::encodeName(path).toStdString(), PictureFileKind);
  } catch (const EInputError& error) {
    throw std::runtime_error(PictureRefusal(name, error.what()));
  }
  auto run = std::make_shared<std::vector<std::string>>();
  FReading->Start(
      std::move(file), [run, name](TInputFile& picture) { *run = ReadPictureRun(picture, name); },
      [this, run, name](std::exception_ptr error) {
        RunHandler([&] {
          if (error) std::rethrow_exception(error);
          ShowPictureRun(name, *run);
        });
      });
}

void TForm1::ShowPictureRun(const std::string& name, const std::vector<std::string>& arguments) {
  TRunOptions run;
  ApplyArguments(RunOptionTable("."), run, arguments);
  const std::int32_t columns = FSession->Simulation().ColCount();
  const std::int32_t rows = FSession->Simulation().RowCount();
  if (run.Columns != columns || run.Rows != rows) {
    throw std::runtime_error(QStringLiteral("Cannot open %1: its run is on a %2 x %3 lattice, the window's is %4 x %5 "
                                            "(quarnel-batch --replay repeats it)")
                                 .arg(QString::fromStdString(name))
                                 .arg(run.Columns)
                                 .arg(run.Rows)
                                 .arg(columns)
                                 .arg(rows)
                                 .toStdString());
  }
  ShowRun(InDecimalSymbol(run, FDecimalSymbol.toStdString()));
  NewSetupFrom(*run.Seed);
  const std::optional<std::size_t> pace = FRun->RunToStep(run.Steps, FActions->Pace());
  if (!pace) return;
  FActions->SetPace(*pace);
  // The timer itself: a click of start / stop would end the way.
  if (!Running()) Timer1->start();
  UpdateStatus();
}

bool TForm1::Running() const { return Timer1->isActive(); }

void TForm1::SetStopAtEdge(bool stop) {
  FRun->SetStopRules(stop ? std::vector<TStopRule>{TouchesEdgeRule()} : std::vector<TStopRule>{});
}

const TChartPicture& TForm1::ChartPicture() const { return Chart1->Picture(); }

void TForm1::StartRecording(const QString& path, std::int32_t every) {
  FRecording.emplace(path, every);
  RecordFrame();
  UpdateStatus();
}

void TForm1::StopRecording() {
  // The recording ends whether or not its file could be written.
  try {
    FRecording->Finish();
  } catch (...) {
    FRecording.reset();
    UpdateStatus();
    throw;
  }
  FRun->Status().Note =
      MovieWrittenText(QFileInfo(FRecording->FileName()).fileName().toStdString(), FRecording->Frames());
  FNoteTimer->start();
  FRecording.reset();
  UpdateStatus();
}

void TForm1::OpenState(const QString& path) {
  const auto cannotOpen = [path](const std::string& reason) {
    return std::runtime_error(QStringLiteral("Cannot open %1: %2").arg(path, QString::fromStdString(reason)).toStdString());
  };
  std::unique_ptr<TInputFile> file;
  try {
    file = std::make_unique<TInputFile>(QFile::encodeName(path).toStdString(), StateFileKind);
  } catch (const EInputError& error) {
    throw cannotOpen(error.what());
  }
  // The panel shows the window's lattice and no more.
  const std::int32_t columns = FSession->Simulation().ColCount();
  const std::int32_t rows = FSession->Simulation().RowCount();
  const auto fits = [=](std::int32_t fileColumns, std::int32_t fileRows) {
    if (fileColumns > columns || fileRows > rows) {
      throw cannotOpen(QStringLiteral("its %1 x %2 lattice is larger than the window's %3 x %4")
                           .arg(fileColumns)
                           .arg(fileRows)
                           .arg(columns)
                           .arg(rows)
                           .toStdString());
    }
    // The file's decimal symbol is the reader's to check.
    if (const auto refusal = SetupRefusal({{fileColumns, fileRows, true, true}, ".", 0, true},
                                             MemoryRoom(AvailableMemory(), AddressSpaceLeft()))) {
      throw cannotOpen(refusal->Message);
    }
  };
  auto state = std::make_shared<TSavedState>();
  FReading->Start(
      std::move(file),
      [state, fits, cannotOpen](TInputFile& input) {
        TInputStream in(input);
        try {
          *state = ReadState(in.Stream(), fits);
        } catch (const EStateFileError& error) {
          throw cannotOpen(error.what());
        } catch (const EInputError& error) {
          throw cannotOpen(error.what());
        }
      },
      [this, state](std::exception_ptr error) {
        RunHandler([&] {
          if (error) std::rethrow_exception(error);
          ShowState(std::move(*state));
        });
      });
}

void TForm1::ShowState(TSavedState state) {
  FSession->Restore(std::move(state));
  // The session holds the file's texts and check boxes already: the widgets
  // show them without reporting them back (a click of "just the field"
  // would recolour).
  const TFieldTexts& texts = FSession->Texts();
  FDecimalSymbol = QString::fromStdString(texts.DecimalSymbol());
  for (const TFieldInfo& info : Fields) {
    QLineEdit* edit = FEdits[static_cast<std::size_t>(info.Field)];
    {
      const QSignalBlocker quiet(edit);
      edit->setText(QString::fromStdString(texts.FieldText(info.Field)));
    }
    SetOwnToolTip(edit, QString::fromStdString(FieldToolTip(info.Field, texts.DecimalSymbol())));
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    QCheckBox* box = FCheckBoxes[static_cast<std::size_t>(info.Box)];
    const QSignalBlocker quiet(box);
    box->setChecked(texts.IsChecked(info.Box));
  }
  if (const std::optional<std::size_t> pace = FRun->TextsReplaced()) FActions->SetPace(*pace);
  lbl_Steps->SetCaption(QString::number(FSession->Simulation().StepCount));
  UpdateStatus();
  RepaintLattice();
}

void TForm1::RecordFrame() {
  if (FRecording) FRecording->Record(*FSession);
}

}  // namespace quarnel
