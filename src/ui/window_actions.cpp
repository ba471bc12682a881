/*
 * Turns the program's commands into QActions that call the window through TWindowCommands. The
 * constructor builds the context menu with Add, which also hands each action to the window for its
 * keys and files it under its command; FillMenuBar later puts the same actions into the menu bar,
 * so a check mark or a disabled state shows in both places. Saving encodes into memory first, then
 * asks for a path, and writes under the window's error handler. Pace changes from the menu, the
 * keys and the pace box meet in SetPace.
 */
#include "ui/window_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QSignalBlocker>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QDir>
#include <QStandardPaths>

#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "formats/lattice_png.h"
#include "front/about_text.h"
#include "front/file_offers.h"
#include "front/movie_recorder.h"
#include "front/option_values.h"
#include "front/picture_run.h"
#include "front/presets.h"
#include "model/session.h"
#include "render/png_file.h"
#include "ui/measures_window.h"
#include "ui/run_pace.h"
#include "ui/window_file.h"

namespace quarnel {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString MenuText(TCommand command) { return Text(Info(command).MenuText); }

// Returns an empty path when the user cancels. lastFolder changes only on acceptance and is shared
// with the open dialog, so the next dialog of either kind starts there. A name typed without an
// ending gets the suffix: "crystal" with "png" becomes "crystal.png".
QString AskWithDialog(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                      const QString& name, QString& lastFolder) {
  QFileDialog dialog(parent, caption, lastFolder, filter);
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().constFirst();
  lastFolder = QFileInfo(path).absolutePath();
  return path;
}

QString AskOpenWithDialog(QWidget* parent, const QString& caption, const QString& filter, QString& lastFolder) {
  QFileDialog dialog(parent, caption, lastFolder, filter);
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().constFirst();
  lastFolder = QFileInfo(path).absolutePath();
  return path;
}

// The dialog accepts no number below 1, so 0 is free to mean that the user cancelled;
// ToggleRecording tests for it.
int AskEveryWithDialog(QWidget* parent) {
  bool accepted = false;
  const int every = QInputDialog::getInt(parent, QStringLiteral("Record movie"),
                                         QString::fromStdString(EveryPrompt()), DefaultEvery,
                                         1, std::numeric_limits<std::int32_t>::max(), 1, &accepted);
  return accepted ? every : 0;
}

// A cancelled dialog gives a null string, which the caller tests with isNull before it tries to
// read a seed.
QString AskSeedWithDialog(QWidget* parent, const QString& current) {
  return QInputDialog::getText(parent, QStringLiteral("New setup with seed"),
                               QString::fromStdString(SeedPrompt()), QLineEdit::Normal,
                               current);
}

}  // namespace

// The pace object is built on the timer here and wants to be the first to connect to it, so
// construct this object before connecting other handlers to the timer. The text fields must
// already exist too, since the event filter is installed on those found at the end of the
// constructor.
TWindowActions::TWindowActions(QWidget& window, TWindowCommands& commands, QTimer& timer,
                               std::initializer_list<QWidget*> menuSurfaces)
    : QObject(&window),
      FWindow(window),
      FCommands(commands),
      FAskPath([this](const QString& caption, const QString& filter, const QString& suffix, const QString& name) {
        return AskWithDialog(&FWindow, caption, filter, suffix, name, FLastFolder);
      }),
      FAskOpenPath([this](const QString& caption, const QString& filter) {
        return AskOpenWithDialog(&FWindow, caption, filter, FLastFolder);
      }),
      FAskSeed([this](const QString& current) { return AskSeedWithDialog(&FWindow, current); }),
      FAskEvery([this] { return AskEveryWithDialog(&FWindow); }),
      // The first dialog opens in the user's pictures, or at home; not in
      // the folder the program happened to start in.
      FLastFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)),
      FMenu(new QMenu(&window)),
      FPace(timer) {
  // The system may name no pictures folder, or one that does not exist; the home folder stands in
  // for both.
  if (FLastFolder.isEmpty() || !QDir(FLastFolder).exists()) FLastFolder = QDir::homePath();
  FMenu->setObjectName(QStringLiteral("WindowMenu"));
  // The buttons' own handlers, as a click runs them.
  Add(TCommand::StartStop, [this] { FCommands.StartStop(); });
  Add(TCommand::Step, [this] {
    // The check is needed here as well as in the menu, since the key works while no menu is open
    // and the step action is then enabled.
    if (!FCommands.Running()) FCommands.StepOnce();
  });
  Add(TCommand::NewSetup, [this] { FCommands.NewSetup(); });
  Add(TCommand::NewSetupWithSeed, [this] {
    const QString text = FAskSeed(QString::number(FCommands.Session().SetupSeed()));
    if (text.isNull()) return;
    // A seed that cannot be read gets the box, as a field's text does.
    std::optional<std::uint64_t> seed;
    FCommands.RunHandler([&seed, &text] { seed = ReadTypedSeed(text.toStdString()); });
    // After a reading error the optional is still empty, so the present setup stays as it is.
    if (seed) FCommands.NewSetupFrom(*seed);
  });

  // The presets, each with what to look at as its status tip.
  auto* presetMenu = FPresetMenu = new QMenu(MenuText(TCommand::Presets), &FWindow);
  presetMenu->setObjectName(QStringLiteral("PresetMenu"));
  for (const TPreset& preset : Presets) {
    QAction* action = presetMenu->addAction(Text(preset.Title));
    action->setObjectName(QStringLiteral("Preset_") + Text(preset.Name));
    action->setToolTip(Text(preset.Look));
    action->setStatusTip(Text(preset.Look));
    // The lambda keeps a reference to the entry of Presets, not a copy, so the table must outlive
    // the action.
    connect(action, &QAction::triggered, this, [this, &preset] { FCommands.OpenPreset(preset); });
  }
  presetMenu->setToolTipsVisible(true);
  // The action only opens its submenu, so it has nothing to run itself.
  Add(TCommand::Presets, [] {})->setMenu(presetMenu);

  QMenu* paceMenu = FPaceMenu = FMenu->addMenu(QStringLiteral("Pace"));
  // An action group is exclusive by default: checking one pace unchecks the one before.
  FPaceGroup = new QActionGroup(this);
  for (std::size_t pace = 0; pace < Paces.size(); ++pace) {
    const std::string_view caption = Paces[pace].Caption;
    QAction* action = paceMenu->addAction(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    action->setCheckable(true);
    action->setChecked(pace == Pace());
    FPaceGroup->addAction(action);
    // triggered follows the user's choice and not setChecked, so the check mark set by SetPace
    // does not call SetPace again.
    connect(action, &QAction::triggered, this, [this, pace] { SetPace(pace); });
    FPaceActions.push_back(action);
  }
  paceMenu->addSeparator();
  // Faster and slower sit in the pace menu, after the paces.
  for (const auto& [command, step] : {std::pair{TCommand::Faster, &FasterPace}, std::pair{TCommand::Slower, &SlowerPace}}) {
    // step is the function that leads from the present pace to its neighbour; the pace is read
    // when the action runs, not when it is made. Add has put the action into the main menu, so it
    // is taken out there and moved. The window keeps it as well, and its keys go on working.
    QAction* action = Add(command, [this, step] { SetPace(step(Pace())); });
    FMenu->removeAction(action);
    paceMenu->addAction(action);
  }
  QAction* stopAtEdge = Add(TCommand::StopAtEdge, [] {});
  stopAtEdge->setCheckable(true);
  // toggled, unlike triggered, also reports a setChecked from code, so the session follows the
  // check mark however it changes.
  connect(stopAtEdge, &QAction::toggled, this, [this](bool stop) { FCommands.SetStopAtEdge(stop); });
  FMenu->addSeparator();

  Add(TCommand::SavePicture, [this] {
    // Picture and texts are encoded together before the dialog opens, so the texts in the file
    // describe the very lattice it shows.
    const std::string png =
        LatticePng(*FCommands.Session().Simulation().Picture(), PictureRunTexts(FCommands.Session()));
    Save(TCommand::SavePicture, QStringLiteral("Save picture"), QStringLiteral("PNG images (*.png)"),
         QStringLiteral("png"), [&png](QIODevice& file) {
           return file.write(png.data(), static_cast<qint64>(png.size())) == static_cast<qint64>(png.size());
         });
  });
  Add(TCommand::SaveChart, [this] {
    Save(TCommand::SaveChart, QStringLiteral("Save chart"), QStringLiteral("PNG images (*.png)"),
         QStringLiteral("png"), [this](QIODevice& file) {
           // Save runs this callback before it asks for a path, so the chart too is the one of the
           // moment the command was given.
           return SaveChartPng(FCommands.ChartPicture(), file, PictureRunTexts(FCommands.Session()));
         });
  });
  Add(TCommand::ExportData, [this] {
    Save(TCommand::ExportData, QStringLiteral("Export data"), QStringLiteral("CSV files (*.csv)"),
         QStringLiteral("csv"),
         [this](QIODevice& file) {
           // The history hands over its text in blocks, and each block reports whether all its
           // bytes were taken.
           return FCommands.Session().History().WriteCsv([&file](const std::string& block) {
             return file.write(block.data(), static_cast<qint64>(block.size())) == static_cast<qint64>(block.size());
           });
         });
  });
  Add(TCommand::CopyPicture, [this] {
    QGuiApplication::clipboard()->setImage(LatticeFileImage(*FCommands.Session().Simulation().Picture()));
  });
  Add(TCommand::RecordMovie, [this] { ToggleRecording(); });
  FMenu->addSeparator();
  Add(TCommand::SaveState, [this] {
    Save(TCommand::SaveState, QStringLiteral("Save state"), QStringLiteral("Quarnel states (*.state)"),
         QStringLiteral("state"),
         [this](QIODevice& file) {
           // The session writes to a standard stream while Save offers a QIODevice, so the text is
           // collected in memory and passed on whole.
           std::ostringstream text;
           FCommands.Session().Save(text);
           const std::string& bytes = text.str();
           return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
         });
  });
  Add(TCommand::OpenState, [this] {
    const QString path =
        FAskOpenPath(QStringLiteral("Open"), QStringLiteral("Quarnel states, pictures and movies (*.state *.png *.gif)"));
    if (path.isEmpty()) return;
    FCommands.RunHandler([&] {
      // The ending alone decides, in either case of letters: "RUN.PNG" and "run.gif" open as
      // pictures, any other name as a state.
      if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ||
          path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        FCommands.OpenPicture(path);
      } else {
        FCommands.OpenState(path);
      }
    });
  });
  Add(TCommand::Measures, [this] {
    // Made at the first use and then kept, so a later opening finds the window's place and chosen
    // measure unchanged. The main window is its parent and deletes it.
    if (FMeasures == nullptr) FMeasures = new TMeasuresWindow(&FWindow, FCommands);
    FMeasures->show();
    FMeasures->raise();
    FMeasures->activateWindow();
  });
  FMenu->addSeparator();
  Add(TCommand::Keys, [this] {
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), KeysHelp(), QMessageBox::Ok, &FWindow);
    box.setObjectName(QStringLiteral("KeysBox"));
    box.exec();
  });
  Add(TCommand::About, [this] {
    // The ellipsis in a menu text announces a dialog and has no place in that dialog's title.
    QMessageBox box(QMessageBox::Information, MenuText(TCommand::About).remove(QChar(u'…')),
                    QString::fromStdString(AboutText()), QMessageBox::Ok, &FWindow);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.exec();
  });
  connect(FMenu, &QMenu::aboutToShow, this, &TWindowActions::MenuOpening);
  connect(FMenu, &QMenu::aboutToHide, this, &TWindowActions::MenuClosed);

  for (QWidget* widget : menuSurfaces) {
    // With this policy the widget emits customContextMenuRequested instead of handling the request
    // itself.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& position) { ShowMenu(widget, position); });

  }
  // The search goes through all levels of children but finds only the fields that exist now; one
  // added later would need the filter installed separately.
  for (QLineEdit* edit : FWindow.findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

// Nothing to save or copy before the lattice exists.
constexpr std::array NeedLattice{TCommand::SavePicture, TCommand::CopyPicture, TCommand::RecordMovie,
                                 TCommand::SaveState};

// Runs as a menu is about to show, so that its entries match the state of that moment; they are
// not updated while the menu stays open.
void TWindowActions::MenuOpening() {
  const bool lattice = FCommands.Session().Simulation().Picture() != nullptr;
  for (TCommand command : NeedLattice) Action(command)->setEnabled(lattice);
  Step()->setEnabled(!FCommands.Running());
  RecordMovie()->setText(FCommands.Recording() ? Text(StopRecordingText) : MenuText(TCommand::RecordMovie));
}

// Enables the entries again because a disabled action ignores its shortcut too. If the menu was
// opened during a run, Step would otherwise stay dead on the keyboard after the run had stopped.
void TWindowActions::MenuClosed() {
  for (TCommand command : NeedLattice) Action(command)->setEnabled(true);
  Step()->setEnabled(true);
}

// A command's Menu value is the index of its title in MenuTitles, and within a menu the order is
// that of Commands. The constructor must have added the actions and built the pace and preset
// menus before this runs.
void TWindowActions::FillMenuBar(QMenuBar& bar) {
  for (std::size_t m = 0; m < MenuTitles.size(); ++m) {
    QMenu* menu = bar.addMenu(Text(MenuTitles[m]));
    menu->setObjectName(QStringLiteral("Menu") + Text(MenuTitles[m]));
    menu->setToolTipsVisible(true);
    for (const TCommandInfo& info : Commands) {
      if (static_cast<std::size_t>(info.Menu) != m || info.MenuText.empty()) continue;
      // Faster and slower sit in the pace menu; the presets are the menu.
      if (info.Command == TCommand::Faster) {
        // Faster stands for the whole pace submenu, which already contains Slower; that is why
        // Slower is left out below.
        menu->addMenu(FPaceMenu);
      } else if (info.Command == TCommand::Presets) {
        menu->addActions(FPresetMenu->actions());
      } else if (info.Command != TCommand::Slower) {
        menu->addAction(Action(info.Command));
      }
    }
    connect(menu, &QMenu::aboutToShow, this, &TWindowActions::MenuOpening);
    connect(menu, &QMenu::aboutToHide, this, &TWindowActions::MenuClosed);
  }
}

QAction* TWindowActions::Add(TCommand command, std::function<void()> run) {
  const TCommandInfo& info = Info(command);
  auto* action = FMenu->addAction(MenuText(command));
  action->setObjectName(Text(info.Name));
  // The text may list several keys separated by a semicolon and a space: "F5; Ctrl+R" would give
  // two shortcuts for the one action.
  action->setShortcuts(QKeySequence::listFromString(Text(info.WindowKeys), QKeySequence::PortableText));
  action->setShortcutContext(Qt::WindowShortcut);
  // A shortcut belongs to the widgets its action was added to. Adding it to the window makes the
  // key work without the context menu ever having been opened.
  FWindow.addAction(action);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  // Filed by the command's enum value, so that Action can find it again.
  FActions[static_cast<std::size_t>(command)] = action;
  return action;
}

// Brings the menu's check mark, the box and the timer's pace into line, whichever of them the
// change came from. pace must be a valid index into Paces, as the actions are indexed without a
// check.
void TWindowActions::SetPace(std::size_t pace) {
  FPaceActions[pace]->setChecked(true);
  if (FPaceBox != nullptr) {
    // Keeps the box silent while it is brought into line, so that no listener takes this for a
    // choice by the user.
    const QSignalBlocker quiet(FPaceBox);
    FPaceBox->setCurrentIndex(static_cast<int>(pace));
  }
  FPace.Set(pace);
}

// The items follow the order of Paces, so the box's index is the pace itself. The box is kept by
// pointer for SetPace and must live as long as paces can change.
void TWindowActions::ConnectPaceBox(QComboBox& box) {
  FPaceBox = &box;
  for (const TPaceInfo& pace : Paces) {
    box.addItem(QString::fromUtf8(pace.Caption.data(), static_cast<qsizetype>(pace.Caption.size())));
  }
  box.setCurrentIndex(static_cast<int>(Pace()));
  box.setToolTip(QStringLiteral("Steps per second (Ctrl+Plus, Ctrl+Minus)"));
  // activated is emitted for the user's choice only, not for setCurrentIndex.
  connect(&box, &QComboBox::activated, this, [this](int index) { SetPace(static_cast<std::size_t>(index)); });
}

void TWindowActions::ShowMenu(QWidget* source, const QPoint& position) {
  // The position comes in the source widget's coordinates, while popup wants those of the screen.
  // popup returns at once, so the run goes on behind the open menu.
  FMenu->popup(source->mapToGlobal(position));
}

void TWindowActions::Save(TCommand command, const QString& caption, const QString& filter, const QString& suffix,
                          const std::function<bool(QIODevice&)>& write) {
  // The file holds the step it is named after: the run goes on while the
  // dialog is open.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed encoding is only remembered here; the file learns of it in Commit, once a path is
  // chosen.
  const bool encoded = write(buffer);
  // The offered name is an argument and so is worked out before the dialog opens, at the same step
  // as the bytes. If the user cancels, the bytes are dropped and no file is touched.
  const QString path = FAskPath(caption, filter, suffix, Offered(command, suffix));
  if (path.isEmpty()) return;
  // Opening, writing and committing share one handler, so an error from any of them is shown to
  // the user and the steps after it are skipped.
  FCommands.RunHandler([&] {
    TWindowFile file(path);
    file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    file.Commit(encoded);
  });
}

QString TWindowActions::Offered(TCommand command, const QString& suffix) const {
  return QString::fromStdString(OfferedName(FCommands.Session(), command, suffix.toStdString()));
}

void TWindowActions::ToggleRecording() {
  if (FCommands.Recording()) {
    // Ending a movie can throw, for instance when none was written, so it runs under the error
    // handler as well.
    FCommands.RunHandler([this] { FCommands.StopRecording(); });
    return;
  }
  const QString path = FAskPath(QStringLiteral("Record movie"), QStringLiteral("GIF images (*.gif)"),
                                QStringLiteral("gif"), Offered(TCommand::RecordMovie, QStringLiteral("gif")));
  if (path.isEmpty()) return;
  // The interval is asked for only once there is a path; cancelling either question leaves without
  // starting a recording.
  const int every = FAskEvery();
  if (every < 1) return;
  FCommands.RunHandler([&] { FCommands.StartRecording(path, every); });
}

QString TWindowActions::KeysHelp() const {
  // A table, so that the keys and the commands stand in columns.
  QString help = QStringLiteral(
      "<p>The menu bar holds every command. Right-click the lattice or the chart for the same menu. Keys:</p><table>");
  for (const TCommandInfo& info : Commands) {
    if (info.MenuText.empty() || info.WindowKeys.empty()) continue;
    // Lists the first shortcut of a command only, in the platform's own notation. Both texts are
    // escaped, so that a key such as "<" is not read as markup.
    const QString keys = Action(info.Command)->shortcut().toString(QKeySequence::NativeText);
    help += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>").arg(keys.toHtmlEscaped(), Text(info.Help).toHtmlEscaped());
  }
  return help + QStringLiteral("</table>");
}

// Qt sends ShortcutOverride to the focused field before it tries shortcuts, and a field that
// accepts it keeps the key for editing. Returning true hides the event from the field while it is
// still unaccepted, so the window's action runs. Keys that belong to no action pass through and
// work in the field as usual.
bool TWindowActions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const QKeySequence pressed(key->keyCombination());
  auto* edit = qobject_cast<QLineEdit*>(watched);
  for (const QAction* action : FWindow.actions()) {
    if (!action->shortcuts().contains(pressed)) continue;
    // A selection is the text field's to copy.
    if (action == CopyPicture() && edit != nullptr && edit->hasSelectedText()) return false;
    return true;  // left unaccepted: the window's shortcut runs
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace quarnel
