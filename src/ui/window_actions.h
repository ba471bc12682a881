#pragma once
// The window's commands beyond its two buttons: the context menu of the
// lattice panel and the chart, and the keys that reach them from whichever
// component has the focus. Start / stop and New setup click the buttons;
// Step runs one timer step while the run is stopped; Pace sets how often
// the timer fires; the rest keep what the window shows.
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "front/commands.h"
#include "ui/run_pace.h"
#include "ui/window_commands.h"

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QMenuBar;
class QTimer;
class QWidget;

namespace quarnel {

class TWindowActions : public QObject {
 public:
  // Asks where to save: a dialog's caption, its file-type filter, the
  // suffix a name gets when it has none, and the name it offers. Empty when
  // cancelled.
  using TAskPath = std::function<QString(const QString& caption, const QString& filter, const QString& suffix,
                                         const QString& name)>;

  // The actions go on the window, where their keys work from any of its
  // components; the timer is the one whose pace they set; the menu opens
  // on a right click on each of the menu surfaces. Saves ask with Qt's file
  // dialog until SetAskPath says otherwise.
  TWindowActions(QWidget& window, TWindowCommands& commands, QTimer& timer,
                 std::initializer_list<QWidget*> menuSurfaces);
  void SetAskPath(TAskPath askPath) { FAskPath = std::move(askPath); }
  // Asks which file to open: a dialog's caption and its file-type filter.
  // Empty when cancelled.
  using TAskOpenPath = std::function<QString(const QString& caption, const QString& filter)>;
  void SetAskOpenPath(TAskOpenPath askOpenPath) { FAskOpenPath = std::move(askOpenPath); }
  // Asks for a seed, showing the current one; empty when cancelled.
  using TAskSeed = std::function<QString(const QString& current)>;
  void SetAskSeed(TAskSeed askSeed) { FAskSeed = std::move(askSeed); }
  // Asks every how many steps a movie takes a frame; 0 when cancelled.
  using TAskEvery = std::function<int()>;
  void SetAskEvery(TAskEvery askEvery) { FAskEvery = std::move(askEvery); }
  // A drop-down of the paces, kept in step with the menu and the keys.
  void ConnectPaceBox(QComboBox& box);

  QMenu& Menu() const { return *FMenu; }
  // The same commands in a menu bar's menus, as the command table sorts
  // them: the paces in Run, the presets in Presets.
  void FillMenuBar(QMenuBar& bar);
  // The action of a command in the window's menu.
  QAction* Action(TCommand command) const { return FActions[static_cast<std::size_t>(command)]; }
  QAction* StartStop() const { return Action(TCommand::StartStop); }
  QAction* Step() const { return Action(TCommand::Step); }
  QAction* NewSetup() const { return Action(TCommand::NewSetup); }
  QAction* NewSetupWithSeed() const { return Action(TCommand::NewSetupWithSeed); }
  QAction* Faster() const { return Action(TCommand::Faster); }
  QAction* Slower() const { return Action(TCommand::Slower); }
  QAction* SavePicture() const { return Action(TCommand::SavePicture); }
  QAction* SaveChart() const { return Action(TCommand::SaveChart); }
  QAction* ExportData() const { return Action(TCommand::ExportData); }
  QAction* CopyPicture() const { return Action(TCommand::CopyPicture); }
  QAction* RecordMovie() const { return Action(TCommand::RecordMovie); }
  QAction* SaveState() const { return Action(TCommand::SaveState); }
  QAction* OpenState() const { return Action(TCommand::OpenState); }
  // The keys and what they do, for the box of F1 ("Keys…").
  QString KeysHelp() const;
  // Index into Paces.
  std::size_t Pace() const { return FPace.Pace(); }
  void SetPace(std::size_t pace);

 protected:
  // Lets the window's keys through a text field, which would otherwise take
  // Ctrl+C and others for itself.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The command's action in the menu, with its keys.
  QAction* Add(TCommand command, std::function<void()> run);
  void ShowMenu(QWidget* source, const QPoint& position);
  // What a menu shows may be done only now, and how it was when it closes.
  void MenuOpening();
  void MenuClosed();
  // Writes a file the user names; the writer returns false when it fails.
  void Save(TCommand command, const QString& caption, const QString& filter, const QString& suffix,
            const std::function<bool(QIODevice&)>& write);
  // The name a save offers: the run's step or seed in it.
  QString Offered(TCommand command, const QString& suffix) const;
  void ToggleRecording();

  QWidget& FWindow;
  TWindowCommands& FCommands;
  TAskPath FAskPath;
  TAskOpenPath FAskOpenPath;
  TAskSeed FAskSeed;
  TAskEvery FAskEvery;
  QString FLastFolder;  // where the last file was saved
  QMenu* FMenu;
  QMenu* FPaceMenu;
  QMenu* FPresetMenu;
  std::array<QAction*, Commands.size()> FActions{};
  QActionGroup* FPaceGroup;
  std::vector<QAction*> FPaceActions;
  QComboBox* FPaceBox = nullptr;
  TRunPace FPace;
  QWidget* FMeasures = nullptr;  // made when first asked for
};

}  // namespace quarnel
