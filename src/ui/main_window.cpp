#include "ui/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QFile>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <fstream>
#include <stdexcept>
#include <utility>

#include "ui/caption_label.h"
#include "ui/chart/line_chart.h"
#include "ui/field_marks.h"
#include "ui/help_texts.h"
#include "ui/lattice_view.h"
#include "ui/long_step.h"
#include "ui/run_pace.h"
#include "ui/window_actions.h"

namespace quarnel {

namespace {

constexpr int WindowWidth = 800;  // outer size, frame included
constexpr int WindowHeight = 512;
constexpr int TimerInterval = 1;  // milliseconds
constexpr int StatusInterval = 100;  // milliseconds between looks at the run

// The window's font: Tahoma (see layout_font.h), a plain sans where it is
// missing, with characters 10 pixels high.
QFont WindowFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(10);
  return font;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

TForm1::TForm1(TErrorReporter::TShowError showError, QString decimalSymbol)
    : FErrors([this, show = std::move(showError)](const QString& text) {
        // The box is modal: what the failed handler drew must be on the
        // screen before it opens.
        if (LatticeImage != nullptr) LatticeImage->repaint();
        show ? show(text) : ShowErrorBox(text);
      }),
      FDecimalSymbol(decimalSymbol.isEmpty() ? QLocale::system().decimalPoint() : std::move(decimalSymbol)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quarnel"));
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  move(0, 0);
  resize(WindowWidth, WindowHeight);
  CreateComponents();
  FChartBinding = std::make_unique<TChartBinding>(Chart1->Picture());
  TSessionOptions options;
  options.DecimalSymbol = FDecimalSymbol.toStdString();
  options.KeepHistory = true;
  FSession = std::make_unique<TSession>(options, FChartBinding.get());
  FLongStep = new TLongStep(*this, *B_stop, [this](std::optional<std::pair<std::int32_t, std::int32_t>> progress) {
    FStatus.LongStep = progress;
    UpdateStatus();
  });
  FSession->SetStopRequest(FLongStep);
  FMarks = std::make_unique<TFieldMarks>(FEdits, FSession->Texts(), lbl_Steps);
  FActions = new TWindowActions(*this, *this, *Timer1, {ZeichenPanel, Chart1});
  CreateStatusBand();
  ConnectEvents();
  FErrors.Run([this] { FormCreate(); });
  // The image exists from here on: the status line tells of the cell under
  // the mouse.
  if (LatticeImage != nullptr) {
    LatticeImage->setMouseTracking(true);
    LatticeImage->installEventFilter(this);
  }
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
  lbl_Steps = MakeLabel(this, "lbl_Steps", QStringLiteral("lbl_Steps"), {670, 108, 39, 12}, false);
  lbl_timesteps = MakeLabel(this, "lbl_timesteps", QStringLiteral("Timesteps :"), {613, 108, 50, 12}, true);
  const auto caption = [](TField field) { return Text(Info(field).Caption); };
  Lbl_Sphere = MakeLabel(this, "Lbl_Sphere", caption(TField::E_interf), {464, 76, 63, 12}, true);
  Lbl_statProb = MakeLabel(this, "Lbl_statProb", caption(TField::E_thresh), {418, 52, 109, 12}, false);
  Lbl_death = MakeLabel(this, "Lbl_death", caption(TField::E_death), {613, 52, 50, 12}, false);
  Label1 = MakeLabel(this, "Label1", caption(TField::E_noise), {451, 100, 76, 12}, true);
  // These three carry a font of their own whose colour is "none"; they are
  // drawn in the window's text colour.
  Label2 = MakeLabel(this, "Label2", caption(TField::E_iterate), {299, 428, 68, 12}, true);
  Label3 = MakeLabel(this, "Label3", caption(TField::E_multi), {611, 76, 52, 12}, false);
  Label4 = MakeLabel(this, "Label4", caption(TField::E_interEff), {148, 428, 75, 12}, true);
  Label5 = MakeLabel(this, "Label5", caption(TField::E_diffEff), {12, 428, 75, 12}, true);
  ZeichenPanel = Place(new TLatticePanel(this), "ZeichenPanel", {8, 9, 404, 404});
  B_setup = Place(new QPushButton(QStringLiteral("new Setup"), this), "B_setup", {526, 8, 75, 25});
  B_stop = Place(new QPushButton(QStringLiteral("start / stop"), this), "B_stop", {444, 8, 75, 25});
  Chart1 = Place(new TLineChart(this), "Chart1", {416, 144, 369, 320});

  const std::string symbol = FDecimalSymbol.toStdString();
  const auto edit = [this, &symbol](TField field, QRect box) {
    auto* lineEdit = new QLineEdit(QString::fromStdString(DefaultText(field, symbol)), this);
    FEdits[static_cast<std::size_t>(field)] = lineEdit;
    lineEdit->setToolTip(FieldToolTip(field, FDecimalSymbol));
    return Place(lineEdit, Info(field).Name, box);
  };
  const auto checkBox = [this](TCheckBox box, QRect place) {
    auto* created = MakeCheckBox(this, Info(box).Name, Text(Info(box).Caption), place);
    FCheckBoxes[static_cast<std::size_t>(box)] = created;
    created->setToolTip(CheckBoxToolTip(box));
    return created;
  };
  E_interf = edit(TField::E_interf, {534, 72, 43, 20});
  E_thresh = edit(TField::E_thresh, {534, 48, 43, 20});
  Cb_aging = checkBox(TCheckBox::Cb_aging, {624, 0, 89, 17});
  E_death = edit(TField::E_death, {670, 48, 35, 20});
  E_noise = edit(TField::E_noise, {534, 96, 43, 20});
  E_iterate = edit(TField::E_iterate, {374, 424, 35, 20});
  E_multi = edit(TField::E_multi, {670, 72, 35, 20});
  E_interEff = edit(TField::E_interEff, {230, 424, 43, 20});
  E_diffEff = edit(TField::E_diffEff, {94, 424, 35, 20});
  Cb_rand = checkBox(TCheckBox::Cb_rand, {624, 16, 89, 17});
  Cb_Field = checkBox(TCheckBox::Cb_Field, {712, 72, 73, 17});

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(TimerInterval);
  Timer1->start();  // enabled from the start; its events come with the message loop

  // The stored tab order.
  QWidget* const tabOrder[] = {ZeichenPanel, B_setup, B_stop,     E_interf,  E_thresh, Cb_aging, E_death,
                               E_noise,      E_iterate, E_multi, E_interEff, E_diffEff, Cb_rand, Cb_Field};
  ZeichenPanel->setFocusPolicy(Qt::TabFocus);
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::CreateStatusBand() {
  FStatusLine = Place(new TStatusLine(this), "StatusLine", {8, 468, 600, 14});
  FPaceBox = Place(new QComboBox(this), "PaceBox", {616, 465, 169, 20});
  FActions->ConnectPaceBox(*FPaceBox);
  auto* refresh = new QTimer(this);
  refresh->setInterval(StatusInterval);
  connect(refresh, &QTimer::timeout, this, &TForm1::UpdateStatus);
  refresh->start();
}

void TForm1::UpdateStatus() {
  FStatus.Running = Timer1->isActive();
  FStatus.Recording = FRecording.has_value();
  const std::string_view pace = Paces[FActions->Pace()].Caption;
  FStatus.Pace = QString::fromUtf8(pace.data(), static_cast<qsizetype>(pace.size()));
  FStatusLine->Show(FStatus, *FSession);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LatticeImage && (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      FStatus.Cell = std::pair{at.x() / CellPitch, at.y() / CellPitch};
    } else {
      FStatus.Cell.reset();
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
            [this, box = info.Box](bool checked) { FSession->SetChecked(box, checked); });
  }
  // Whatever the user changes, a failure after it is reported again.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{B_stop, B_setup, Cb_aging, Cb_rand, Cb_Field}) {
    connect(button, &QAbstractButton::clicked, this, [this] { FErrors.Forget(); });
  }
  for (const TFieldInfo& info : Fields) {
    QLineEdit* edit = FEdits[static_cast<std::size_t>(info.Field)];
    connect(edit, &QLineEdit::textEdited, this, [this, field = info.Field] {
      FErrors.Forget();
      FMarks->Edited(field);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, field = info.Field] { FieldLeft(field); });
  }
  connect(B_stop, &QPushButton::clicked, this, [this] {
    FStatus.Failure.reset();
    FErrors.Run([this] { B_stopClick(); });
    UpdateStatus();
  });
  connect(B_setup, &QPushButton::clicked, this, [this] {
    FErrors.Run([this] { B_setupClick(); });
    // The new lattice and its step count belong together, even while the
    // run is stopped.
    if (FSession->LatticeExists()) lbl_Steps->SetCaption(QString::number(FSession->Simulation().StepCount));
    RecordFrame();
    FStatus.Failure.reset();
    UpdateStatus();
    RepaintLattice();
  });
  connect(Cb_Field, &QCheckBox::toggled, this, [this] {
    FErrors.Run([this] { Cb_FieldClick(); });
    RepaintLattice();
  });
  // Edits by the user only, not texts set by the program. A text that
  // converts is used at once; one on its way to a number ("-" of "-1")
  // waits until the user leaves the field.
  connect(E_multi, &QLineEdit::textEdited, this, [this] {
    FRecolourPending = !FMarks->Check(TField::E_multi);
    if (!FRecolourPending) RecolourEdited();
  });
}

void TForm1::FieldLeft(TField field) {
  FMarks->Left(field);
  if (field == TField::E_multi && FRecolourPending) {
    FRecolourPending = false;
    RecolourEdited();
  }
}

void TForm1::RecolourEdited() {
  FErrors.Run([this] { E_multiChange(); });
  RepaintLattice();
}

void TForm1::TimerStep() {
  // The timer goes on while a long step lets the events through.
  if (FLongStep->Running()) return;
  const bool held = FMarks->StepMustWait();
  if (held != FStatus.HeldBy.has_value()) {
    FStatus.HeldBy.reset();
    if (held) FStatus.HeldBy = Text(Info(*FMarks->Holding()).Caption).remove(QLatin1Char(':')).trimmed();
    UpdateStatus();
  }
  if (held) return;
  const TErrorReporter::TStepOutcome outcome = FErrors.RunStep([this] { Timer1Timer(); });
  RepaintLattice();
  if (outcome == TErrorReporter::TStepOutcome::NotRun || std::exchange(FStepTakenBack, false)) return;
  const bool failed = outcome == TErrorReporter::TStepOutcome::Failed;
  FMarks->StepDone(failed, TErrorReporter::BoxText(FErrors.LastFailure()));
  if (!failed) RecordFrame();
  // An arithmetic failure comes back at every step until something
  // changes: the run stops, as the start / stop button would stop it.
  if (failed && FErrors.LastFailureStopsTheRun()) {
    Timer1->stop();
    FStatus.Failure = std::pair{FErrors.LastFailure(), WrapAdd(FSession->Simulation().StepCount, 1)};
    UpdateStatus();
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOuterSize();
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitOuterSize();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitOuterSize();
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
  resize(WindowWidth - frame.width(), WindowHeight - frame.height());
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

bool TForm1::Running() const { return Timer1->isActive(); }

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
  FRecording.reset();
  UpdateStatus();
}

void TForm1::OpenState(const QString& path) {
  const auto cannotOpen = [&path](const QString& reason) {
    return std::runtime_error(QStringLiteral("Cannot open %1: %2").arg(path, reason).toStdString());
  };
  std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
  if (!in) throw cannotOpen(QStringLiteral("the file cannot be read"));
  // The panel shows the window's lattice and no more.
  const std::int32_t columns = FSession->Simulation().ColCount();
  const std::int32_t rows = FSession->Simulation().RowCount();
  const auto fits = [&](std::int32_t fileColumns, std::int32_t fileRows) {
    if (fileColumns > columns || fileRows > rows) {
      throw cannotOpen(QStringLiteral("its %1 x %2 lattice is larger than the window's %3 x %4")
                           .arg(fileColumns)
                           .arg(fileRows)
                           .arg(columns)
                           .arg(rows));
    }
  };
  try {
    FSession->Load(in, fits);
  } catch (const EStateFileError& error) {
    throw cannotOpen(QString::fromStdString(error.what()));
  }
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
    TFieldMarks::SetToolTip(edit, FieldToolTip(info.Field, FDecimalSymbol));
    FMarks->Left(info.Field);
    FMarks->Check(info.Field);
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    QCheckBox* box = FCheckBoxes[static_cast<std::size_t>(info.Box)];
    const QSignalBlocker quiet(box);
    box->setChecked(texts.IsChecked(info.Box));
  }
  FRecolourPending = false;
  lbl_Steps->SetCaption(QString::number(FSession->Simulation().StepCount));
  FErrors.Forget();
  FStatus.Failure.reset();
  UpdateStatus();
  RepaintLattice();
}

void TForm1::RecordFrame() {
  if (FRecording && FSession->Simulation().Picture() != nullptr) {
    FRecording->Record(*FSession->Simulation().Picture(), FSession->Simulation().StepCount);
  }
}

}  // namespace quarnel
