// The window's context menu and keys, its saved files and how it treats a
// text being typed while the run goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialog>
#include <QTableWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <ranges>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/lattice_png.h"
#include "front/input_kinds.h"
#include "model/crystal_measures.h"
#include "model/errors.h"
#include "model/version.h"
#include "model/number_text.h"
#include "model/session.h"
#include "model/totals.h"
#include "model/totals_csv.h"
#include "render/png_file.h"
#include "front/commands.h"
#include "front/picture_run.h"
#include "ui/chart/line_chart.h"
#include "ui/lattice_view.h"
#include "ui/run_pace.h"
#include "ui/window_actions.h"
#include "window_fixture.h"

namespace quarnel {
namespace {

// The fixture adds to MainWindowTest what the saves need: a temporary folder, and a scripted
// answer to the question for a path, so that a save runs through without a dialog waiting for a
// user.
class WindowActionsTest : public MainWindowTest {
 protected:
  TWindowActions& Actions() const { return Form->Actions(); }

  // Saves answer with a path in a folder of their own.
  void AnswerDialogsWith(const QString& name) {
    // The lambda copies name, because the reference ends with this call, but holds this and reads
    // Dir when it is asked; it must not be called once the fixture is gone. Setting a new answer
    // between two saves sends the second one to another file.
    Actions().SetAskPath([this, name](const QString&, const QString&, const QString&, const QString& offered) {
      Offered = offered;
      return Dir.filePath(name);
    });
  }

  // A file that cannot be opened reads as empty, just like a file without contents. Comparing two
  // files with this therefore proves something only where a size or a known content is checked as
  // well.
  static QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The folder is deleted with the fixture, and gtest builds a new fixture for each test, so names
  // such as window.state can be used by several tests without meeting.
  QTemporaryDir Dir;
  QString Offered;  // the name the last save dialog offered
};

// Runs a writer against memory, to get the bytes a file should hold. The writer's own result is
// checked with EXPECT, which does not end the test, so a failed write still returns whatever was
// written.
QByteArray Encoded(const std::function<bool(QIODevice&)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(write(buffer));
  return buffer.data();
}

// Separators are left out, so a position in the returned list can differ from the position in the
// list of actions passed in.
QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

TEST_F(WindowActionsTest, AboutTellsTheProgramsVersion) {
  Open();
  QString said;
  // The timer is queued before the trigger because a modal box runs its own event loop inside
  // trigger(): the callback fires there, reads the box and accepts it, which lets trigger()
  // return. Queued afterwards, it would never get its turn while the box is open.
  QTimer::singleShot(0, [&said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    said = box->windowTitle() + "|" + box->text();
    box->accept();
  });
  Actions().Action(TCommand::About)->trigger();
  EXPECT_TRUE(said.startsWith(QStringLiteral("About Quarnel|Quarnel ") + QString::fromUtf8(ProgramVersion()) + "\n"))
      << said.toStdString();
}

TEST_F(WindowActionsTest, TheMenuNamesEveryCommandAndThePanelsTellOfIt) {
  Open();
  const QList<QAction*> items = Actions().Menu().actions();
  EXPECT_EQ(Texts(items), (QStringList{"Start / stop", "Step", "New setup", "New setup with seed…", "Presets",
                                       "Pace", "Stop when it touches the edge", "Save picture…", "Save chart…", "Export data…", "Copy picture",
                                       "Record movie…", "Save state…", "Open…", "Measures…", "Keys…", "About Quarnel…"}));
  QMenu* presets = items[4]->menu();
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(Texts(presets->actions()), (QStringList{"Dendrite", "Compact crystal", "Thin branches", "Without noise",
                                                    "Noisy crystal", "Aging", "Four crystals"}));
  QMenu* pace = items[5]->menu();
  ASSERT_NE(pace, nullptr);
  EXPECT_EQ(Texts(pace->actions()), (QStringList{"Full speed", "200 steps per second", "60 steps per second",
                                                 "20 steps per second", "5 steps per second", "Faster", "Slower"}));
  // The window starts at 20 steps per second.
  EXPECT_TRUE(pace->actions()[3]->isChecked());
  EXPECT_EQ(Actions().Pace(), StartPace);
  // Re-armed for each step's due time, at most a period ahead (a step that
  // came late on a busy machine leaves less).
  EXPECT_LE(Widget<QTimer>("Timer1")->interval(), 50);
  // No tooltip of keys covers the lattice or the chart; F1 shows them.
  for (QWidget* panel : {Widget<QWidget>("ZeichenPanel"), Widget<QWidget>("Chart1")}) {
    EXPECT_EQ(panel->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(panel->toolTip().isEmpty()) << panel->toolTip().toStdString();
  }
  EXPECT_TRUE(Actions().KeysHelp().contains("Right-click")) << Actions().KeysHelp().toStdString();
  EXPECT_TRUE(Actions().KeysHelp().contains("F10")) << Actions().KeysHelp().toStdString();
  EXPECT_EQ(Actions().Action(TCommand::Keys)->shortcut(), QKeySequence(Qt::Key_F1));
  // A right click on the lattice opens the menu there.
  QWidget* image = Widget<TLatticeImage>("LatticeImage");
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 100), image->mapToGlobal(QPoint(100, 100)));
  QApplication::sendEvent(image, &click);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Actions().Menu().isVisible(); }));
  Actions().Menu().close();
}

// The menu bar shows the context menu's commands, the same actions, under
// File, Run, View, Presets and Help.
TEST_F(WindowActionsTest, TheMenuBarHoldsTheContextMenusCommands) {
  Open();
  const auto* bar = Form->findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(Texts(bar->actions()), (QStringList{"File", "Run", "View", "Presets", "Help"}));
  const auto menu = [bar](int index) { return bar->actions()[index]->menu(); };
  EXPECT_EQ(Texts(menu(0)->actions()), (QStringList{"Save picture…", "Save chart…", "Export data…", "Copy picture",
                                                    "Record movie…", "Save state…", "Open…"}));
  EXPECT_EQ(Texts(menu(1)->actions()), (QStringList{"Start / stop", "Step", "New setup", "New setup with seed…", "Pace",
                                                    "Stop when it touches the edge"}));
  EXPECT_EQ(Texts(menu(2)->actions()), QStringList{"Measures…"});
  EXPECT_EQ(Texts(menu(3)->actions()), (QStringList{"Dendrite", "Compact crystal", "Thin branches", "Without noise",
                                                    "Noisy crystal", "Aging", "Four crystals"}));
  EXPECT_EQ(Texts(menu(4)->actions()), (QStringList{"Keys…", "About Quarnel…"}));
  // Every action of the context menu, its submenus' too, is one of the bar's.
  QList<QAction*> inBar;
  for (QAction* title : bar->actions()) {
    for (QAction* action : title->menu()->actions()) {
      inBar << action << (action->menu() != nullptr ? action->menu()->actions() : QList<QAction*>{});
    }
  }
  for (QAction* action : Actions().Menu().actions()) {
    if (action->isSeparator()) continue;
    const QList<QAction*> held = action->menu() != nullptr ? action->menu()->actions() : QList<QAction*>{action};
    for (QAction* item : held) EXPECT_TRUE(inBar.contains(item)) << item->text().toStdString();
  }
  // Opened, a bar's menu follows the run as the context menu does: no step
  // while it runs.
  Actions().Step()->setEnabled(true);
  ASSERT_TRUE(Widget<QTimer>("Timer1")->isActive());
  emit menu(1)->aboutToShow();
  EXPECT_FALSE(Actions().Step()->isEnabled());
  emit menu(1)->aboutToHide();
  EXPECT_TRUE(Actions().Step()->isEnabled());
}

// The rows of the table in a page of the guide (docs/PAGE) that follows
// its header line, each row's cells without the outer bars.
QList<QStringList> GuideTable(const QString& page, const QString& header) {
  QFile file(QStringLiteral(QUARNEL_GUIDE "/") + page);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << file.fileName().toStdString() << " cannot be read";
    return {};
  }
  const QString text = QString::fromUtf8(file.readAll());
  const qsizetype start = text.indexOf(header);
  if (start < 0) {
    ADD_FAILURE() << page.toStdString() << " has no table " << header.toStdString();
    return {};
  }
  QList<QStringList> rows;
  for (const QString& line : text.mid(start).split(QLatin1Char('\n')).mid(2)) {
    if (!line.startsWith(QLatin1Char('|'))) break;
    QStringList cells = line.split(QStringLiteral(" | "));
    cells.first().remove(0, 2);
    rows << cells;
  }
  return rows;
}

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A command's keys, as the table writes them: "Ctrl++; Ctrl+=".
QStringList KeyList(std::string_view keys) { return FromView(keys).split(QStringLiteral("; "), Qt::SkipEmptyParts); }

// The guide's table of keys is the window's: every command of the menu
// stands in it with its first key (or as "(menu)"), and every key in it is
// a command's.
TEST(CommandTable, TheGuidesKeyTableIsTheWindows) {
  const QList<QStringList> rows = GuideTable(QStringLiteral("window.md"), QStringLiteral("| key | command |"));
  ASSERT_FALSE(rows.isEmpty());
  QStringList keyCells;
  QStringList menuRows;
  for (const QStringList& cells : rows) {
    ASSERT_GE(cells.size(), 2) << cells.join(QStringLiteral(" | ")).toStdString();
    if (cells[0] == QStringLiteral("(menu)")) menuRows << cells[1];
    else keyCells << cells[0].split(QStringLiteral(" / "));
  }
  QStringList windowKeys;
  for (const TCommandInfo& info : Commands) {
    if (info.MenuText.empty()) continue;
    const QStringList keys = KeyList(info.WindowKeys);
    windowKeys << keys;
    const QString menuText = FromView(info.MenuText);
    if (keys.isEmpty()) {
      EXPECT_TRUE(std::ranges::any_of(menuRows, [&](const QString& row) { return row.contains(menuText); }))
          << menuText.toStdString();
    } else {
      EXPECT_TRUE(keyCells.contains(keys[0])) << keys[0].toStdString();
    }
  }
  for (const QString& key : keyCells) EXPECT_TRUE(windowKeys.contains(key)) << key.toStdString();
}

// The guide's table of the page's buttons is the page's: every button
// stands in it by its text with its first key (or "–"), every key without a
// button in a row of its own, "(…)" in place of a button, and every button
// and key in it is a command's.
TEST(CommandTable, TheGuidesButtonTableIsThePages) {
  const QList<QStringList> rows =
      GuideTable(QStringLiteral("page.md"), QStringLiteral("| button | key | what it does |"));
  ASSERT_FALSE(rows.isEmpty());
  const QString none = QStringLiteral("–");
  QStringList buttons;
  QStringList tableKeys;
  for (const QStringList& cells : rows) {
    ASSERT_GE(cells.size(), 3) << cells.join(QStringLiteral(" | ")).toStdString();
    if (!cells[0].startsWith(QLatin1Char('('))) buttons << cells[0];
    if (cells[1] != none) tableKeys << cells[1].split(QStringLiteral(" / "));
  }
  QStringList pageKeys;
  QStringList pageButtons;
  for (const TCommandInfo& info : Commands) {
    const QStringList keys = KeyList(info.PageKeys);
    pageKeys << keys;
    const QString button = FromView(info.ButtonText);
    if (!button.isEmpty()) {
      pageButtons << button;
      const auto row = std::ranges::find_if(rows, [&](const QStringList& cells) { return cells[0] == button; });
      ASSERT_NE(row, rows.end()) << button.toStdString();
      EXPECT_EQ((*row)[1].split(QStringLiteral(" / "))[0].toStdString(), (keys.isEmpty() ? none : keys[0]).toStdString())
          << button.toStdString();
    } else if (!keys.isEmpty()) {
      EXPECT_TRUE(std::ranges::any_of(rows, [&](const QStringList& cells) {
        return cells[0].startsWith(QLatin1Char('(')) && cells[1].split(QStringLiteral(" / ")).contains(keys[0]);
      })) << keys[0].toStdString();
    }
  }
  for (const QString& button : buttons) EXPECT_TRUE(pageButtons.contains(button)) << button.toStdString();
  for (const QString& key : tableKeys) EXPECT_TRUE(pageKeys.contains(key)) << key.toStdString();
}

TEST_F(WindowActionsTest, TheKeysReachTheWindowFromAnyComponent) {
  Open();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // A text field, a button and a panel take keys in different ways, so each is given the focus in
  // turn. Every round must leave the window as it found it, running and at StartPace, because the
  // next one begins by asserting that the timer is active.
  for (QWidget* focus : {Widget<QWidget>("E_thresh"), Widget<QWidget>("B_setup"), Widget<QWidget>("ZeichenPanel")}) {
    focus->setFocus();
    const std::string name = focus->objectName().toStdString();
    ASSERT_TRUE(Widget<QTimer>("Timer1")->isActive()) << name;
    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive()) << name;
    const int steps = Form->Simulation().StepCount;
    QTest::keyClick(focus, Qt::Key_F10);
    EXPECT_EQ(Form->Simulation().StepCount, steps + 1) << name;
    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    // Pace numbers grow towards slower: from 3, which is 20 steps per second, Ctrl+Minus goes to
    // 4, which is 5 per second, and Ctrl+Plus comes back.
    EXPECT_EQ(Actions().Pace(), StartPace + 1) << name;
    QTest::keyClick(focus, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Actions().Pace(), StartPace) << name;
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    // The first F5 stopped the run, so no timer step can add a row between the new setup and this
    // check.
    EXPECT_EQ(Form->History().Rows().size(), 0u) << name;
    QTest::keyClick(focus, Qt::Key_F5);
  }
}

TEST_F(WindowActionsTest, StepRunsOneTimerStepOnlyWhileStopped) {
  Open();
  QTest::qWait(50);
  Stop();
  const int steps = Steps();
  for (int i = 1; i <= 3; ++i) {
    Actions().Step()->trigger();
    EXPECT_EQ(Steps(), steps + i);
  }
  EXPECT_EQ(Form->Simulation().StepCount, steps + 3);
  // Every rule of a timer step: a failure opens the box.
  Widget<QLineEdit>("E_noise")->setText(QStringLiteral("x"));
  Actions().Step()->trigger();
  // The failed step must not be counted: the box comes, and the count stays at the three steps
  // that succeeded.
  EXPECT_EQ(Boxes, QStringList{QStringLiteral("'x' is not a valid floating point value.")});
  EXPECT_EQ(Steps(), steps + 3);
  // While running, the timer steps and Step does nothing of its own.
  Widget<QLineEdit>("E_noise")->setText(QStringLiteral("0,4"));
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  Widget<QTimer>("Timer1")->stop();  // the run "going on" without its events
  // With an interval of 3600000 ms the timer counts as active but will not fire for an hour. If
  // StepCount moved after the trigger below, it could only be through Step itself.
  Widget<QTimer>("Timer1")->start(3600000);
  const int running = Form->Simulation().StepCount;
  Actions().Step()->trigger();
  EXPECT_EQ(Form->Simulation().StepCount, running);
}

TEST_F(WindowActionsTest, ThePaceSetsOnlyTheTimersInterval) {
  Open();
  struct TCase {
    std::size_t Pace;
    int Interval;
  };
  // The intervals are 1000 ms divided by the rate, cut to whole milliseconds: 200 per second gives
  // 5, 60 gives 16 (from 16.67), 20 gives 50 and 5 gives 200. Full speed, pace 0, uses 1 ms.
  for (const TCase& c : {TCase{0, 1}, TCase{1, 5}, TCase{2, 16}, TCase{3, 50}, TCase{4, 200}}) {
    Actions().SetPace(c.Pace);
    // Read directly after SetPace, before the event loop gets a turn; once steps run, the timer is
    // re-armed with the time left and the interval no longer equals the full period.
    EXPECT_EQ(Widget<QTimer>("Timer1")->interval(), c.Interval) << c.Pace;
    EXPECT_TRUE(Widget<QTimer>("Timer1")->isActive());
  }
  // Slower stops at the slowest, faster at full speed.
  Actions().Slower()->trigger();
  EXPECT_EQ(Actions().Pace(), 4u);
  // Four presses lead from pace 4 to 0 and two more push against the end. The pace is an unsigned
  // number, so a missing stop at 0 would wrap round to a huge index.
  for (int i = 0; i < 6; ++i) Actions().Faster()->trigger();
  EXPECT_EQ(Actions().Pace(), 0u);
  EXPECT_EQ(Widget<QTimer>("Timer1")->interval(), 1);
  // A stopped run stays stopped.
  Stop();
  Actions().SetPace(3);
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
}

// Load-tolerant: a busy machine may run slower, but never faster.
TEST_F(WindowActionsTest, TwentyStepsPerSecondComeAtThatRate) {
  Open();
  Actions().SetPace(3);
  // A short run-in keeps the change of pace out of the measurement.
  QTest::qWait(100);
  const int first = Steps();
  QElapsedTimer clock;
  clock.start();
  QTest::qWait(3000);
  // The divisor is the time that really passed, since qWait(3000) may return late on a busy
  // machine. For example 60 steps in 3000 ms give 60 * 1000 / 3000 = 20. The upper limit leaves a
  // tenth of room, the lower one half.
  const double rate = (Steps() - first) * 1000.0 / static_cast<double>(clock.elapsed());
  EXPECT_LE(rate, 22.0);
  EXPECT_GE(rate, 10.0);
}

// The run goes on while a save's dialog is open: the file holds the step
// it is named after, that of the moment the save was asked for.
TEST_F(WindowActionsTest, ASavedFileHoldsTheStepItIsNamedAfter) {
  Open();
  Stop();
  for (int step = 0; step < 4; ++step) Form->TimerStep();
  const int named = Steps();
  ASSERT_EQ(named, 4);
  const QString csv = QString::fromStdString(CsvRow(StepTotals(Form->Simulation())));
  Actions().SetAskPath([this](const QString&, const QString&, const QString&, const QString& offered) {
    Offered = offered;
    for (int step = 0; step < 3; ++step) Form->TimerStep();
    return Dir.filePath("run.csv");
  });
  Actions().ExportData()->trigger();
  EXPECT_GE(Steps(), named + 1);
  EXPECT_TRUE(Offered.endsWith(QStringLiteral("-step-%1.csv").arg(named, 6, 10, QLatin1Char('0'))))
      << Offered.toStdString();
  const QList<QByteArray> lines = Contents(Dir.filePath("run.csv")).split('\n');
  ASSERT_EQ(lines.size(), named + 2);  // header, one row per step, the last line's end
  EXPECT_EQ(QString::fromUtf8(lines[lines.size() - 2]), csv);
}

TEST_F(WindowActionsTest, SavedFilesAreWhatTheSharedWritersMakeOfTheState) {
  Open();
  Widget<QCheckBox>("Cb_Field")->click();  // many grays
  QTest::qWait(100);
  // The run has to stand still from here on: the files are compared with the present state, and
  // one more step between a save and its check would make them differ.
  Stop();
  AnswerDialogsWith("picture.png");
  Actions().SavePicture()->trigger();
  // The name offered for the file carries the seed and the step, the step padded with zeros to six
  // digits, so step 7 reads 000007 and the names of one seed sort in the order of their steps.
  EXPECT_EQ(Offered, QStringLiteral("quarnel-seed-%1-step-%2.png")
                         .arg(Form->Session().SetupSeed())
                         .arg(Steps(), 6, 10, QLatin1Char('0')));
  const QByteArray picture = Contents(Dir.filePath("picture.png"));
  // The whole files are compared byte by byte, so the texts stored in the picture are checked
  // along with its pixels.
  EXPECT_EQ(picture,
            QByteArray::fromStdString(LatticePng(*Form->Simulation().Picture(), PictureRunTexts(Form->Session()))));
  const QImage image = QImage::fromData(picture);
  // The lattice has 101 columns and rows, drawn at 4 pixels a cell: 101 * 4 = 404.
  EXPECT_EQ(image.size(), QSize(404, 404));
  EXPECT_EQ(image.pixel(200, 200), Form->Simulation().Picture()->Pixel(200, 200));

  AnswerDialogsWith("chart.png");
  Actions().SaveChart()->trigger();
  EXPECT_EQ(Contents(Dir.filePath("chart.png")),
            Encoded([this](QIODevice& out) {
              return SaveChartPng(Widget<TLineChart>("Chart1")->Picture(), out, PictureRunTexts(Form->Session()));
            }));
  EXPECT_EQ(QImage::fromData(Contents(Dir.filePath("chart.png"))).size(), QSize(369, 320));

  AnswerDialogsWith("run.csv");
  Actions().ExportData()->trigger();
  const QList<QByteArray> lines = Contents(Dir.filePath("run.csv")).split('\n');
  // The file ends with a line feed, so split() adds an empty last element. Three steps give the
  // header, three rows and that empty text, 5 elements in all; this is also why the last row sits
  // at size() - 2.
  ASSERT_EQ(lines.size(), Steps() + 2);  // header, one row per step, the last line's end
  EXPECT_EQ(lines.front(), CsvHeader);
  EXPECT_TRUE(lines[1].startsWith("1,"));
  EXPECT_EQ(lines[lines.size() - 2].toStdString(), CsvRow(StepTotals(Form->Simulation())));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();

  Actions().CopyPicture()->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), image);

  // A new setup starts the data afresh.
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  Actions().ExportData()->trigger();
  // The run is still stopped, so the new setup has no steps and the export holds the header alone.
  // The path is the one used before, so this also shows that a save replaces the older, longer
  // file completely.
  EXPECT_EQ(Contents(Dir.filePath("run.csv")), QByteArray(CsvHeader) + '\n');
}

TEST_F(WindowActionsTest, AFileThatCannotBeWrittenGetsABoxAndNothingElseChanges) {
  Open();
  QTest::qWait(50);
  Stop();
  // A folder of that name makes the write fail for a privileged user as well, where withdrawn
  // permissions might not.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
  AnswerDialogsWith("folder");  // a folder cannot become a file
  Actions().SavePicture()->trigger();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].startsWith("Cannot write " + Dir.filePath("folder") + ": ")) << Boxes[0].toStdString();
  EXPECT_TRUE(QFileInfo(Dir.filePath("folder")).isDir());
  // Hidden entries are listed too, so that a temporary file left behind by the failed save would
  // show up here.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"folder"});
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
  // A cancelled dialog writes nothing and says nothing.
  Actions().SetAskPath([](const QString&, const QString&, const QString&, const QString&) { return QString(); });
  Actions().ExportData()->trigger();
  EXPECT_EQ(Boxes.size(), 1);
}

TEST_F(WindowActionsTest, TheMeasuresWindowShowsTheCrystalLiveAndPlotsAMeasure) {
  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 5; }));
  const QRect button = Widget<QPushButton>("B_setup")->geometry();
  Actions().Action(TCommand::Measures)->trigger();
  auto* window = Form->findChild<QDialog*>(QStringLiteral("MeasuresWindow"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // Live: the table follows the run while it goes.
  Stop();
  QTest::qWait(400);
  auto* table = window->findChild<QTableWidget*>(QStringLiteral("MeasureTable"));
  ASSERT_EQ(table->rowCount(), static_cast<int>(std::size(MeasureNames)));
  const auto values = MeasureValues(MeasureCrystal(Form->Simulation()));
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("solid_cells"));
  EXPECT_EQ(table->item(0, 1)->text().toLongLong(), std::get<std::int64_t>(values[0]));
  auto* choice = window->findChild<QComboBox*>(QStringLiteral("MeasureChoice"));
  EXPECT_EQ(choice->currentText(), QStringLiteral("extent"));
  choice->setCurrentText(QStringLiteral("gyration_radius"));
  const QImage plot = window->findChild<QWidget*>(QStringLiteral("MeasurePlot"))->grab().toImage();
  EXPECT_TRUE(std::ranges::any_of(std::views::iota(0, plot.width()), [&](int x) {
    return std::ranges::any_of(std::views::iota(0, plot.height()),
                               [&](int y) { return plot.pixelColor(x, y) == QColor(0, 0, 160); });
  })) << "no curve";
  // The form's components stay where they are.
  EXPECT_EQ(Widget<QPushButton>("B_setup")->geometry(), button);
}

TEST_F(WindowActionsTest, SavesFollowLinksAndWriteDevicesWhereTheyAre) {
  Open();
  QTest::qWait(50);
  Stop();
  // A dangling link makes the file it names, and stays a link.
  ASSERT_TRUE(QFile::link(Dir.filePath("target.csv"), Dir.filePath("link.csv")));
  AnswerDialogsWith("link.csv");
  Actions().ExportData()->trigger();
  EXPECT_TRUE(QFileInfo(Dir.filePath("link.csv")).isSymLink());
  EXPECT_TRUE(Contents(Dir.filePath("target.csv")).startsWith(CsvHeader));
  // A device is written in place; a full disk is said as one.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), Dir.filePath("full.state")));
  AnswerDialogsWith("full.state");
  Actions().SaveState()->trigger();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Boxes[0].toStdString(), ("Cannot write " + Dir.filePath("full.state") + ": No space left on device.").toStdString());
  EXPECT_TRUE(QFileInfo(Dir.filePath("full.state")).isSymLink());
  // QDir::System is needed for full.state to be listed, since it leads to a device and not to an
  // ordinary file. The exact list also shows that the failed save left no temporary file.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System),
            (QStringList{"full.state", "link.csv", "target.csv"}));
}

TEST_F(WindowActionsTest, CtrlCCopiesTheSelectionOfAFieldOrElseThePicture) {
  Open();
  QTest::qWait(50);
  Stop();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // Emptied first, so that a text left by someone else cannot satisfy the check below.
  QApplication::clipboard()->clear();
  Widget<QLineEdit>("E_thresh")->setFocus();
  Widget<QLineEdit>("E_thresh")->selectAll();
  QTest::keyClick(Widget<QLineEdit>("E_thresh"), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0,09"));
  Widget<QLineEdit>("E_thresh")->deselect();
  // The same key in the same field, now without a selection: the field has nothing to copy, and
  // the key falls to the picture instead.
  QTest::keyClick(Widget<QLineEdit>("E_thresh"), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(404, 404));
}

TEST(HelpTexts, FieldsAndCheckBoxesSayWhatTheyDoTheirDefaultAndTheDecimalSymbol) {
  // These forms are built without the fixture and never shown, which is enough for reading
  // tooltips. The second argument is the decimal symbol; the examples and defaults in the texts
  // have to follow it.
  TForm1 form([](const QString&) {}, QStringLiteral(","));
  const QString thresholdTip = Component<QLineEdit>(form, "E_thresh")->toolTip();
  EXPECT_TRUE(thresholdTip.contains("freezes")) << thresholdTip.toStdString();
  EXPECT_TRUE(Component<QLineEdit>(form, "E_thresh")->toolTip().contains("Default: 0,09"));
  EXPECT_TRUE(thresholdTip.contains("decimal symbol \",\", e.g. 1,5 or 2e-3")) << thresholdTip.toStdString();
  TForm1 pointForm([](const QString&) {}, QStringLiteral("."));
  EXPECT_TRUE(Component<QLineEdit>(pointForm, "E_noise")->toolTip().contains("decimal symbol \".\", e.g. 1.5 or"));
  EXPECT_TRUE(Component<QLineEdit>(form, "E_death")->toolTip().contains("Default: 500"));
  EXPECT_TRUE(Component<QCheckBox>(form, "Cb_aging")->toolTip().contains("Default: off"));
  // Goes through all children of the form and not a list of names, so a text field or check box
  // added later without a tooltip fails here and is named in the output.
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QCheckBox*>(widget)) {
      EXPECT_FALSE(widget->toolTip().isEmpty()) << widget->objectName().toStdString();
    }
  }
}

// --- Typing while the run goes on ---------------------------------------------

bool Marked(const QWidget* widget) { return widget->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base); }

TEST_F(WindowActionsTest, ATextBeingTypedHoldsTheStepBackUntilTheFieldIsLeft) {
  Open();
  QTest::qWait(50);
  QLineEdit* threshold = Widget<QLineEdit>("E_thresh");
  threshold->setFocus();
  threshold->selectAll();
  // The key events go to a field that has the focus, and this is the case in which the run waits.
  // The tests that call setText() on a field nobody is typing in get a failing step and its box
  // instead.
  QTest::keyClicks(threshold, QStringLiteral("-"));  // on the way to "-1"
  const int held = Steps();
  EXPECT_TRUE(Marked(threshold));
  // The message, and the field's own tooltip with the decimal symbol.
  EXPECT_TRUE(threshold->toolTip().startsWith(QStringLiteral("'-' is not a valid floating point value.\n\n")));
  EXPECT_TRUE(threshold->toolTip().contains(QStringLiteral("decimal symbol \",\""))) << threshold->toolTip().toStdString();
  // However long the user pauses, no box takes the next keys.
  QTest::qWait(1500);
  EXPECT_EQ(Steps(), held);
  EXPECT_TRUE(Boxes.isEmpty());
  QTest::keyClicks(threshold, QStringLiteral("0"));
  // The "0" landed behind the "-", which proves that the field still had the keyboard after the
  // pause.
  EXPECT_EQ(threshold->text(), QStringLiteral("-0"));
  threshold->selectAll();
  QTest::keyClicks(threshold, QStringLiteral("x"));
  // Leaving the field lets the step run and fail, once.
  QTest::keyClick(threshold, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes.size() == 1; }, 3000));
  EXPECT_EQ(Boxes[0], QStringLiteral("'x' is not a valid floating point value."));
  QTest::qWait(100);
  EXPECT_EQ(Boxes.size(), 1);
  EXPECT_EQ(Steps(), held);
  EXPECT_TRUE(Marked(threshold));  // the silent run shows whom it fails on
  // A text that converts is taken at once, and its mark goes.
  threshold->selectAll();
  // The text is typed and no Return follows: the mark goes as soon as the text converts, not first
  // when the field is left.
  QTest::keyClicks(threshold, QStringLiteral("0,1"));
  EXPECT_FALSE(Marked(threshold));
  EXPECT_FALSE(threshold->toolTip().contains("not a valid"));
  // The failure stopped the run; start / stop runs it again.
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() > held; }));
}

TEST_F(WindowActionsTest, AnEditForgetsTheLastMessageSoANewFailureIsShown) {
  Open();
  QTest::qWait(50);
  Widget<QLineEdit>("E_noise")->setText(QStringLiteral("x"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes.size() == 1; }));
  // Time for another step, had the run not stopped: the same failure must not open a second box by
  // itself.
  QTest::qWait(50);
  EXPECT_EQ(Boxes.size(), 1);  // silent
  QTest::mouseClick(Widget<QCheckBox>("Cb_aging"), Qt::LeftButton);
  // The failure stopped the run, so a step has to be asked for by hand.
  Actions().Step()->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes.size() == 2; }));  // the same failure, told again after the click
  EXPECT_EQ(Boxes[1], Boxes[0]);
}

TEST_F(WindowActionsTest, AnArithmeticFailureStopsTheRunAndMarksTheStepCounterUntilAStepSucceeds) {
  Open();
  QTest::qWait(50);
  // The text is a proper number and converts, so the failure arises in the arithmetic of a step.
  // There is no field to mark then, and the step counter carries the mark and the message.
  Widget<QLineEdit>("E_diffEff")->setText(QStringLiteral("1e300"));
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes.isEmpty(); }));
  QTest::qWait(100);
  EXPECT_EQ(Boxes.size(), 1);
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());  // stopped, as start / stop would
  EXPECT_TRUE(Widget<TCaptionLabel>("lbl_Steps")->autoFillBackground());
  const QImage counter = Widget<TCaptionLabel>("lbl_Steps")->grab().toImage();
  // The pixel is in the top right corner, away from the digits, so it shows the background and not
  // a part of the count.
  EXPECT_EQ(counter.pixelColor(counter.width() - 1, 0), QColor(0xFF, 0x99, 0x99));  // red behind the count
  EXPECT_EQ(Widget<TCaptionLabel>("lbl_Steps")->toolTip(), Boxes.last());
  EXPECT_FALSE(Marked(Widget<QLineEdit>("E_diffEff")));  // no field to blame
  // Started again with nothing changed, it fails and stops again.
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes.size() == 2; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Widget<QTimer>("Timer1")->isActive(); }));
  Widget<QLineEdit>("E_diffEff")->setText(QStringLiteral("1,0"));
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  // Setting up again does not restart a run that a failure has stopped; start / stop has to be
  // pressed as well. The mark on the counter goes with the first step that succeeds.
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Simulation().StepCount > 0; }));
  EXPECT_FALSE(Widget<TCaptionLabel>("lbl_Steps")->autoFillBackground());
  EXPECT_TRUE(Widget<TCaptionLabel>("lbl_Steps")->toolTip().isEmpty());
}

// --- The status line ----------------------------------------------------------

TEST_F(WindowActionsTest, TheStatusLineSaysWhatTheRunIsDoing) {
  Open();
  const QLabel* status = Widget<QLabel>("StatusLine");
  ASSERT_NE(status, nullptr);
  const QString seed = QStringLiteral("seed %1").arg(Form->Session().SetupSeed());
  ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("running at 20 steps per second"); }));
  EXPECT_TRUE(status->text().contains(seed)) << status->text().toStdString();
  Stop();
  ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("stopped  ·  " + seed); }));
  EXPECT_TRUE(status->text().contains(QStringLiteral("%1 solid").arg(SolidCells(Form->Simulation().Lattice()))));

  // The cell under the mouse.
  QWidget* image = Widget<TLatticeImage>("LatticeImage");
  // A cell covers 4 by 4 pixels, so cell 50 spans 200 to 203 and the point 201, 203 lies in it. It
  // is the middle of the 101 cells, where the crystal starts, and therefore solid.
  QMouseEvent move(QEvent::MouseMove, QPointF(50 * 4 + 1, 50 * 4 + 3), image->mapToGlobal(QPointF(201, 203)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(image, &move);
  EXPECT_TRUE(status->text().contains("cell 50, 50: solid, potential ")) << status->text().toStdString();
  // A menu takes the mouse: the cell goes from the line.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(201, 203), image->mapToGlobal(QPoint(201, 203)));
  QApplication::sendEvent(image, &click);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !status->text().contains("cell 50, 50"); }));
  Actions().Menu().close();
  QApplication::sendEvent(image, &move);
  EXPECT_TRUE(status->text().contains("cell 50, 50: solid, potential ")) << status->text().toStdString();
  // The events are made by hand and no real pointer moves, so leaving the picture has to be sent
  // too.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(image, &leave);
  EXPECT_FALSE(status->text().contains("cell 50, 50"));

  // A failure that stops the run, and the field that holds it back.
  Widget<QLineEdit>("E_multi")->setText(QStringLiteral("1e4930"));
  Actions().Step()->trigger();
  // The step that failed is not counted, so the message names the one after the last that
  // succeeded: StepCount + 1.
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("stopped: Floating point overflow in step %1")
                                            .arg(Form->Simulation().StepCount + 1)))
      << status->text().toStdString();
  Widget<QLineEdit>("E_multi")->setText(QStringLiteral("2"));
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  QLineEdit* noise = Widget<QLineEdit>("E_noise");
  noise->setFocus();
  noise->selectAll();
  QTest::keyClicks(noise, QStringLiteral("-"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("waiting for \"noise amplitude\" to convert"); }));
  // These keys follow the "-" already typed, so the text becomes "-0,5". It converts, and the run
  // goes on without the field being left.
  QTest::keyClicks(noise, QStringLiteral("0,5"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("running at"); }));
}

// A status too long for its line gives up words of what the run does, never
// the seed, and never runs under the pace box; the whole of it is the
// line's tooltip.
TEST_F(WindowActionsTest, ALongStatusIsCutBeforeThePaceBox) {
  Open();
  Stop();
  // This is 2^64 - 1, the largest seed that is accepted and with its 20 digits the longest, so it
  // leaves the least room for the words before it.
  Actions().SetAskSeed([](const QString&) { return QStringLiteral("18446744073709551615"); });
  Actions().NewSetupWithSeed()->trigger();
  Widget<QLineEdit>("E_multi")->setText(QStringLiteral("1e4930"));
  Actions().Step()->trigger();
  QWidget* image = Widget<TLatticeImage>("LatticeImage");
  QMouseEvent move(QEvent::MouseMove, QPointF(201, 203), image->mapToGlobal(QPointF(201, 203)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(image, &move);
  const QLabel* status = Widget<QLabel>("StatusLine");
  const QString text = status->text();
  EXPECT_LE(status->fontMetrics().horizontalAdvance(text), status->width()) << text.toStdString();
  EXPECT_LE(status->geometry().right(), Widget<QComboBox>("PaceBox")->geometry().left());
  EXPECT_TRUE(text.startsWith("stopped: ")) << text.toStdString();
  // The dots stand directly before the seed: the cut falls in the description of the failure,
  // while the seed and the count of solid cells stay whole.
  EXPECT_TRUE(text.contains("…  ·  seed 18446744073709551615  ·  1 solid")) << text.toStdString();
  EXPECT_TRUE(status->toolTip().startsWith("stopped: Floating point overflow in step 1: the number in \"pot. multi.\" "
                                           "is too large  ·  seed 18446744073709551615  ·  1 solid  ·  cell 50, 50"))
      << status->toolTip().toStdString();
}

// On a projector the form grows with the window as at a HiDPI scale: every
// component at twice its place and size, the fonts twice as large, the
// chart the same chart at twice the pixels, the same cell under the mouse.
TEST_F(WindowActionsTest, AWindowTwiceTheSizeShowsTheFormTwiceAsLarge) {
  Open();
  Stop();
  // The form's client area twice as large, below the menu bar.
  const QSize laidOut = Form->Client().size();
  const QSize bar(0, Form->height() - laidOut.height());
  auto* stop = Widget<QPushButton>("B_stop");
  auto* chart = Widget<TLineChart>("Chart1");
  QWidget* image = Widget<TLatticeImage>("LatticeImage");
  const QRect button = stop->geometry();
  const QRect chartBox = chart->geometry();
  const QSize chartSize = chart->Picture().Size();
  const QSize imageSize = image->size();

  Form->resize(laidOut * 2 + bar);
  ASSERT_TRUE(QTest::qWaitFor([&] { return stop->geometry() == QRect(button.topLeft() * 2, button.size() * 2); }));
  EXPECT_EQ(stop->font().pixelSize(), 20);
  EXPECT_EQ(chart->geometry(), QRect(chartBox.topLeft() * 2, chartBox.size() * 2));
  EXPECT_EQ(image->size(), imageSize * 2);
  chart->repaint();
  EXPECT_EQ(chart->Picture().Size(), chartSize);
  EXPECT_EQ(chart->Picture().PixelRatio(), 2.0);
  EXPECT_EQ(chart->Picture().Image().size(), chartSize * 2);
  QMouseEvent move(QEvent::MouseMove, QPointF(402, 406), image->mapToGlobal(QPointF(402, 406)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(image, &move);
  const QLabel* status = Widget<QLabel>("StatusLine");
  EXPECT_TRUE(status->text().contains("cell 50, 50: solid")) << status->text().toStdString();
  // The lattice is the one it was: the scale is the window's alone.
  EXPECT_EQ(Form->Simulation().ColCount(), 101);

  // Wider than high: the form keeps its proportions, centred.
  Form->resize(QSize(laidOut.width() * 3, laidOut.height() * 2) + bar);
  ASSERT_TRUE(QTest::qWaitFor([&] { return stop->geometry().left() == laidOut.width() / 2 + button.left() * 2; }))
      << Form->width() << " x " << Form->height() << ", laid out " << laidOut.width() << " x " << laidOut.height()
      << ", stop at " << stop->geometry().left();

  Form->resize(laidOut + bar);
  ASSERT_TRUE(QTest::qWaitFor([&] { return stop->geometry() == button; }));
  EXPECT_EQ(stop->font().pixelSize(), 10);
  EXPECT_EQ(chart->geometry(), chartBox);
  EXPECT_EQ(image->size(), imageSize);
}

TEST_F(WindowActionsTest, ThePaceBoxFollowsTheKeysAndSetsThePace) {
  Open();
  auto* box = Widget<QComboBox>("PaceBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), static_cast<int>(Paces.size()));
  EXPECT_EQ(box->currentIndex(), static_cast<int>(StartPace));
  Actions().Slower()->trigger();
  EXPECT_EQ(box->currentIndex(), static_cast<int>(StartPace) + 1);
  box->setCurrentIndex(0);
  // QComboBox sends activated only when a user chooses, not when setCurrentIndex() is called from
  // code, so the signal is sent by hand to play the user's choice.
  emit box->activated(0);
  EXPECT_EQ(Actions().Pace(), 0u);
  EXPECT_EQ(Widget<QTimer>("Timer1")->interval(), 1);
}

// A set-up from a seed is the run quarnel-batch and Python make with it.
TEST_F(WindowActionsTest, ANewSetupWithASeedRepeatsTheRunOfThatSeed) {
  Open();
  Stop();
  QString shown;
  Actions().SetAskSeed([&shown](const QString& current) {
    shown = current;
    // The blanks around the number must be accepted and dropped.
    return QStringLiteral(" 31337 ");
  });
  const QString before = QString::number(Form->Session().SetupSeed());
  Actions().NewSetupWithSeed()->trigger();
  EXPECT_EQ(shown, before);
  EXPECT_EQ(Form->Session().SetupSeed(), 31337u);
  EXPECT_EQ(Steps(), 0);
  for (int k = 0; k < 25; ++k) Actions().Step()->trigger();

  TSessionOptions options;
  options.Seed = 31337;
  // The session must read its texts with the same decimal symbol as the window opened above, or
  // its defaults would not be the same numbers.
  options.DecimalSymbol = ",";
  TSession session(options);
  session.SetUp();
  for (int k = 0; k < 25; ++k) session.Step();
  for (std::int32_t row = 0; row < 101; ++row) {
    for (std::int32_t column = 0; column < 101; ++column) {
      const TCell& window = Form->Simulation().Cells(column, row);
      const TCell& batch = session.Simulation().Cells(column, row);
      // ASSERT ends the test at the first cell that differs; with EXPECT a run gone astray could
      // report up to 101 * 101 = 10201 cells.
      ASSERT_EQ(window.State(), batch.State()) << column << "," << row;
      ASSERT_EQ(HexReal(window.Potential), HexReal(batch.Potential)) << column << "," << row;
    }
  }
  // A text that is no seed gets quarnel-batch's sentence for --seed in a
  // box and changes nothing.
  Actions().SetAskSeed([](const QString&) { return QStringLiteral(" -1"); });
  Actions().NewSetupWithSeed()->trigger();
  // The answer was " -1" and the sentence quotes '-1': the text is trimmed before it is judged.
  // The seed checked next is still that of the last good setup.
  EXPECT_EQ(Boxes, QStringList{QStringLiteral("--seed wants a whole number from 0 to 2^64-1, not '-1'")});
  EXPECT_EQ(Form->Session().SetupSeed(), 31337u);
}

// "Stop when it touches the edge" stops the run after the step at which
// its crystal comes to touch the edge, where quarnel-batch --until
// touches-edge stops the same run; start / stop goes on from there.
TEST_F(WindowActionsTest, StopWhenItTouchesTheEdgeStopsTheRunThere) {
  Open();
  Stop();
  QAction* edge = Actions().Action(TCommand::StopAtEdge);
  ASSERT_NE(edge, nullptr);
  EXPECT_TRUE(edge->isCheckable());
  EXPECT_FALSE(edge->isChecked());
  Actions().SetAskSeed([](const QString&) { return QStringLiteral("7"); });
  Actions().NewSetupWithSeed()->trigger();
  edge->trigger();
  EXPECT_TRUE(edge->isChecked());
  Actions().SetPace(FullSpeedPace);
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  const QTimer* timer = Widget<QTimer>("Timer1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 60000));
  EXPECT_EQ(Form->Simulation().StepCount, 57);
  EXPECT_EQ(Steps(), 57);
  EXPECT_TRUE(MeasureCrystal(Form->Simulation()).TouchesEdge);
  const QLabel* status = Widget<QLabel>("StatusLine");
  EXPECT_TRUE(status->text().startsWith("stopped at step 57: the crystal touches the edge"))
      << status->text().toStdString();
  // Going on: it touches still, and the run goes.
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Simulation().StepCount > 60; }));
  EXPECT_TRUE(timer->isActive());
  Stop();
  // Unticked, a new run goes past the edge.
  edge->trigger();
  Actions().NewSetupWithSeed()->trigger();
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Simulation().StepCount > 60; }, 60000));
  EXPECT_TRUE(timer->isActive());
  Stop();
}

// The movie recorded from a new setup is the one quarnel-batch --movie
// writes for the same seed, texts and steps.
TEST_F(WindowActionsTest, AMovieFromTheWindowIsQuarnelBatchsMovie) {
  // The window is opened with the point as its decimal symbol because the batch run below is given
  // the same one.
  Open(QStringLiteral("."));
  Stop();
  Actions().SetAskSeed([](const QString&) { return QStringLiteral("2718"); });
  Actions().NewSetupWithSeed()->trigger();
  AnswerDialogsWith("window.gif");
  Actions().SetAskEvery([] { return 3; });
  // The command is a switch: the first trigger asks for the path and the interval and starts
  // recording, the next one ends it and finishes the file.
  Actions().RecordMovie()->trigger();
  EXPECT_EQ(Offered, QStringLiteral("quarnel-seed-2718.gif"));
  EXPECT_TRUE(Widget<QLabel>("StatusLine")->text().startsWith("stopped, recording"));
  for (int k = 0; k < 12; ++k) Actions().Step()->trigger();
  Actions().RecordMovie()->trigger();  // stops
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
  // The status line says so for a moment: steps 0, 3, 6, 9 and 12.
  EXPECT_TRUE(Widget<QLabel>("StatusLine")->text().startsWith("stopped; movie window.gif written, 5 frames"))
      << Widget<QLabel>("StatusLine")->text().toStdString();

  QProcess batch;
  batch.setWorkingDirectory(Dir.path());
  batch.start(QStringLiteral(QUARNEL_BATCH_EXE), {"--seed", "2718", "--steps", "12", "--every", "3", "--movie",
                                                 "batch.gif", "--decimal-symbol", "."});
  ASSERT_TRUE(batch.waitForFinished(60000));
  ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
  const QByteArray movie = Contents(Dir.filePath("window.gif"));
  // Must come with the comparison: Contents() returns nothing for a file it cannot read, and two
  // missing movies would count as equal.
  EXPECT_GT(movie.size(), 1000);
  EXPECT_EQ(movie, Contents(Dir.filePath("batch.gif")));
}

// Closing the window while recording keeps the movie recorded so far.
TEST_F(WindowActionsTest, ClosingTheWindowFinishesTheMovie) {
  Open(QStringLiteral("."));
  Stop();
  AnswerDialogsWith("closed.gif");
  Actions().SetAskEvery([] { return 2; });
  Actions().RecordMovie()->trigger();
  for (int k = 0; k < 6; ++k) Actions().Step()->trigger();
  // Recording was not ended by its command, so closing alone has to finish the file; it is read
  // right after, without waiting for events.
  Form->close();
  const QByteArray movie = Contents(Dir.filePath("closed.gif"));
  EXPECT_TRUE(movie.startsWith("GIF89a"));
  EXPECT_GT(movie.size(), 1000);
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
}

// Runs quarnel-batch in the folder; its standard error when it fails.
std::string RunBatch(const QString& folder, const QStringList& args) {
  QProcess batch;
  batch.setWorkingDirectory(folder);
  batch.start(QStringLiteral(QUARNEL_BATCH_EXE), args);
  // waitForFinished() is false when the program could not be started as well as when it needs more
  // than 60 seconds.
  if (!batch.waitForFinished(60000)) return "did not finish";
  return batch.exitCode() == 0 ? std::string() : batch.readAllStandardError().toStdString();
}

QStringList Outputs(const QString& prefix) {
  QStringList outputs;
  // The file is named after its option without the dashes: with the prefix "resumed." the option
  // --chart-png writes resumed.chart-png. Two runs with different prefixes can so be compared file
  // by file.
  for (const QString option : {"--dump", "--trace", "--png", "--chart-png", "--save"}) {
    outputs << option << prefix + option.mid(2);
  }
  return outputs;
}

TEST_F(WindowActionsTest, AStateSavedInTheWindowGoesOnInTheBatchRunnerAsTheRunInOnePiece) {
  Open(QStringLiteral("."));
  Stop();
  Widget<QCheckBox>("Cb_rand")->click();
  Widget<QCheckBox>("Cb_aging")->click();
  Widget<QLineEdit>("E_death")->setText(QStringLiteral("30"));
  Actions().SetAskSeed([](const QString&) { return QStringLiteral("4242"); });
  // The check boxes and the age are set before the new setup, so the whole run from step 0 is made
  // with them, as the straight run is with its options.
  Actions().NewSetupWithSeed()->trigger();
  for (int k = 0; k < 20; ++k) Actions().Step()->trigger();
  AnswerDialogsWith("window.state");
  Actions().SaveState()->trigger();
  EXPECT_EQ(Offered, QStringLiteral("quarnel-seed-%1-step-000020.state").arg(Form->Session().SetupSeed()));
  ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();

  // The 20 steps of the window and the 25 here add up to the 45 of the run in one piece, which is
  // given every setting as an option since it has no state to take them from.
  ASSERT_EQ(RunBatch(Dir.path(), QStringList{"--resume", "window.state", "--steps", "25"} + Outputs("resumed.")), "");
  ASSERT_EQ(RunBatch(Dir.path(), QStringList{"--seed", "4242", "--random-seed", "--aging", "--death-age", "30",
                                             "--decimal-symbol", ".", "--steps", "45"} +
                                     Outputs("straight.")),
            "");
  // The saved states are missing from this list because their chart parts differ; they are
  // compared further down without them.
  for (const QString output : {"dump", "trace", "png", "chart-png"}) {
    const QByteArray resumed = Contents(Dir.filePath("resumed." + output));
    EXPECT_FALSE(resumed.isEmpty()) << output.toStdString();
    EXPECT_TRUE(resumed == Contents(Dir.filePath("straight." + output))) << output.toStdString();
  }
  // The window's chart kept the ranges of its first set-up; the rest is
  // the same, the seed given included.
  const auto run = [](const QByteArray& state) {
    return state.mid(state.indexOf("\nseed "), state.indexOf("\nchart ") - state.indexOf("\nseed ")) +
           state.mid(state.indexOf("\nsteps "));
  };
  const QByteArray resumed = Contents(Dir.filePath("resumed.save"));
  EXPECT_TRUE(resumed.contains("\nseed 4242 ") && resumed.contains(" given\n"));
  EXPECT_TRUE(run(resumed) == run(Contents(Dir.filePath("straight.save"))));
}

TEST_F(WindowActionsTest, OpenStatePutsBackTextsCheckBoxesPictureChartAndSteps) {
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--field", "--noise", "0,3", "--decimal-symbol", ",", "--steps", "30",
                                  "--save", "batch.state", "--chart-png", "chart.png", "--png", "picture.png"}),
            "");
  // The same run carried on to step 40 without a break: the measure for what the window makes of
  // the state from step 30 with 10 more steps.
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--field", "--noise", "0,3", "--decimal-symbol", ",", "--steps", "40",
                                  "--save", "straight.state"}),
            "");
  Open(QStringLiteral(","));
  Stop();
  Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("batch.state"); });
  // The key, from a text field.
  Widget<QLineEdit>("E_multi")->setFocus();
  QTest::keyClick(Widget<QLineEdit>("E_multi"), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
  EXPECT_EQ(Steps(), 30);
  EXPECT_EQ(Widget<QLineEdit>("E_noise")->text(), QStringLiteral("0,3"));
  EXPECT_TRUE(Widget<QCheckBox>("Cb_Field")->isChecked());
  EXPECT_FALSE(Widget<QCheckBox>("Cb_aging")->isChecked());
  EXPECT_EQ(QByteArray::fromStdString(LatticePng(*Form->Simulation().Picture(), PictureRunTexts(Form->Session()))),
            Contents(Dir.filePath("picture.png")));
  EXPECT_EQ(Encoded([this](QIODevice& out) {
              return SaveChartPng(Widget<TLineChart>("Chart1")->Picture(), out, PictureRunTexts(Form->Session()));
            }),
            Contents(Dir.filePath("chart.png")));
  for (int k = 0; k < 10; ++k) Actions().Step()->trigger();
  AnswerDialogsWith("window.state");
  Actions().SaveState()->trigger();
  // Here the whole files must agree, the chart part included, because the window took its chart
  // over from the opened state and did not start one of its own.
  EXPECT_TRUE(Contents(Dir.filePath("window.state")) == Contents(Dir.filePath("straight.state")));
}

// A picture the program saved opens its run: the texts in the window's
// decimal symbol, then at full speed to the picture's step, where the run
// stops at the pace it had.
TEST_F(WindowActionsTest, OpenAPictureRunsItsRunToItsStepAndStops) {
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--aging", "--noise", "0.3", "--decimal-symbol", ".", "--steps",
                                  "25", "--png", "picture.png"}),
            "");
  // A valid picture that holds no texts of a run, for the refusal at the end.
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(Dir.filePath("plain.png")));
  // The window uses the comma although the picture was made with the point, so the "0.3" stored in
  // it has to appear as "0,3" in the field.
  Open(QStringLiteral(","));
  Stop();
  const std::size_t pace = Actions().Pace();
  Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("picture.png"); });
  Actions().OpenState()->trigger();
  // Opening must have started the timer by now, or this wait would end at once; the count of 25
  // below would then give it away.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Widget<QTimer>("Timer1")->isActive(); }));
  ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
  EXPECT_EQ(Steps(), 25);
  EXPECT_EQ(Actions().Pace(), pace);
  EXPECT_EQ(Widget<QLineEdit>("E_noise")->text(), QStringLiteral("0,3"));
  EXPECT_TRUE(Widget<QCheckBox>("Cb_aging")->isChecked());
  // Both sides are brought to one format, so that only the pixels decide.
  EXPECT_EQ(QImage::fromData(Contents(Dir.filePath("picture.png"))).convertToFormat(QImage::Format_RGB32),
            LatticeFileImage(*Form->Simulation().Picture()).convertToFormat(QImage::Format_RGB32));

  Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("plain.png"); });
  Actions().OpenState()->trigger();
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].startsWith("plain.png cannot be replayed: it holds no run of Quarnel")) << Boxes[0].toStdString();
  EXPECT_EQ(Steps(), 25);
}

// However the way to a picture's step ends before the step, the run is
// back at the pace it had.
TEST_F(WindowActionsTest, AClickANewSetupOrAnOpenedStateEndsTheWayToAPicturesStepAtThePaceItHad) {
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--decimal-symbol", ".", "--steps", "400", "--png", "picture.png"}),
            "");
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--steps", "3", "--save", "run.state"}), "");
  Open(QStringLiteral("."));
  Stop();
  Actions().SetPace(2);
  struct TCase {
    const char* Name;
    std::function<void()> End;
    bool Running;
  };
  const TCase cases[] = {
      {"start / stop", [this] { QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton); }, false},
      {"new Setup", [this] { QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton); }, true},
      {"Open… of a state",
       [this] {
         Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("run.state"); });
         Actions().OpenState()->trigger();
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("picture.png"); });
    Actions().OpenState()->trigger();
    // On its way, before the timer's first step.
    ASSERT_EQ(Actions().Pace(), 0u);
    ASSERT_TRUE(Widget<QTimer>("Timer1")->isActive());
    c.End();
    EXPECT_EQ(Actions().Pace(), 2u);
    EXPECT_EQ(Widget<QTimer>("Timer1")->isActive(), c.Running);
    EXPECT_EQ(Widget<QComboBox>("PaceBox")->currentIndex(), 2);
    Stop();
  }
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
}

TEST_F(WindowActionsTest, AStateFileThatCannotBeOpenedGetsABoxAndTheRunStays) {
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--steps", "3", "--save", "good.state"}), "");
  // The batch runner writes this state without complaint, so the file itself is sound. It is the
  // lattice of 102 by 40 that the window, with its 101 columns, has to turn down.
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--steps", "3", "--lattice", "102x40", "--save", "wide.state"}), "");
  QByteArray bad = Contents(Dir.filePath("good.state"));
  // Only the step count is spoiled and the rest stays readable, so the failure comes in the middle
  // of reading, after other parts have already been taken in.
  bad.replace("\nsteps 3\n", "\nsteps x\n");
  QFile badFile(Dir.filePath("bad.state"));
  ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
  badFile.write(bad);
  badFile.close();
  Open();
  QTest::qWait(50);
  Stop();
  // The saved text serves as a picture of the whole session. Comparing it after each failed
  // opening shows that nothing of a file read halfway has got into the run.
  const std::string before = [this] {
    std::ostringstream out;
    Form->Session().Save(out);
    return out.str();
  }();
  const int steps = Steps();
  for (const char* name : {"bad.state", "wide.state", "missing.state"}) {
    Boxes.clear();
    Actions().SetAskOpenPath([this, name](const QString&, const QString&) { return Dir.filePath(name); });
    Actions().OpenState()->trigger();
    ASSERT_EQ(Boxes.size(), 1) << name;
    EXPECT_TRUE(Boxes[0].startsWith("Cannot open " + Dir.filePath(name) + ": ")) << Boxes[0].toStdString();
    std::ostringstream out;
    Form->Session().Save(out);
    EXPECT_TRUE(out.str() == before) << name;
    EXPECT_EQ(Steps(), steps);
  }
  EXPECT_TRUE(Boxes[0].contains("missing.state"));
  Boxes.clear();
  Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("bad.state"); });
  Actions().OpenState()->trigger();
  // The message must name the line of the file at fault, and say which entry it is.
  EXPECT_TRUE(Boxes[0].contains(QRegularExpression(": line \\d+: the step count"))) << Boxes[0].toStdString();
}

// A folder, a FIFO, a device (or a link to one) and a file larger than its
// kind are refused with a box at once, without a byte read; the run goes on.
// A blocking open would hang here: the alarm ends the test instead.
TEST_F(WindowActionsTest, OpenOfWhatIsNoFileOrIsTooLargeGetsABoxAtOnceAndTheRunGoesOn) {
  alarm(120);
  ASSERT_EQ(mkfifo(QFile::encodeName(Dir.filePath("fifo.state")).constData(), 0600), 0);
  ASSERT_EQ(mkfifo(QFile::encodeName(Dir.filePath("fifo.png")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.state"));
  ASSERT_TRUE(QFile::link("/dev/zero", Dir.filePath("zero.png")));
  ASSERT_TRUE(QFile::link("/dev/zero", Dir.filePath("zero.state")));
  for (const auto& [name, size] : {std::pair{"huge.state", MaxStateFileBytes + 1}, {"huge.png", MaxPictureFileBytes + 1}}) {
    QFile huge(Dir.filePath(name));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(static_cast<qint64>(size)));
  }
  Open();
  const struct {
    const char* Name;
    QString Said;
  } cases[] = {
      {"fifo.state", "Cannot open " + Dir.filePath("fifo.state") + ": a FIFO (named pipe), not a state file"},
      {"folder.state", "Cannot open " + Dir.filePath("folder.state") + ": a folder, not a state file"},
      {"zero.state", "Cannot open " + Dir.filePath("zero.state") + ": a device, not a state file"},
      {"huge.state", "Cannot open " + Dir.filePath("huge.state") + ": " + QString::number(MaxStateFileBytes + 1) +
                         " bytes, more than a state file can hold (" + QString::number(MaxStateFileBytes) +
                         " bytes at most)"},
      {"fifo.png", "fifo.png cannot be replayed: a FIFO (named pipe), not a picture or movie"},
      {"zero.png", "zero.png cannot be replayed: a device, not a picture or movie"},
      {"huge.png", "huge.png cannot be replayed: " + QString::number(MaxPictureFileBytes + 1) +
                       " bytes, more than a picture or movie can hold (" + QString::number(MaxPictureFileBytes) +
                       " bytes at most)"},
  };
  for (const auto& c : cases) {
    Boxes.clear();
    const QString name = QString::fromLatin1(c.Name);
    Actions().SetAskOpenPath([this, name](const QString&, const QString&) { return Dir.filePath(name); });
    Actions().OpenState()->trigger();
    ASSERT_EQ(Boxes.size(), 1) << c.Name;
    EXPECT_EQ(Boxes[0].toStdString(), ErrorBoxText(c.Said.toStdString()));
    // The run goes on.
    const int steps = Steps();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Steps() > steps; }, 60000)) << c.Name;
  }
  alarm(0);
}

// A state file too large to read at once is read off the window's thread:
// the window's events go on meanwhile, and the run is put in place after.
TEST_F(WindowActionsTest, ALargeStateFileIsReadWhileTheWindowGoesOn) {
  ASSERT_EQ(RunBatch(Dir.path(), {"--seed", "5", "--steps", "30", "--save", "batch.state"}), "");
  QByteArray state = Contents(Dir.filePath("batch.state"));
  // Comment lines of 1 MB each, which the reader takes and leaves.
  const QByteArray comment = "# " + QByteArray(1 << 20, 'c') + "\n";
  state.insert(state.indexOf('\n') + 1, comment.repeated(40));
  QFile large(Dir.filePath("large.state"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.write(state) == state.size());
  large.close();
  Open();
  Stop();
  const int steps = Steps();
  ASSERT_NE(steps, 30);
  Actions().SetAskOpenPath([this](const QString&, const QString&) { return Dir.filePath("large.state"); });
  Actions().OpenState()->trigger();
  // Nothing is put in place before the window's events run again.
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(Boxes.isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([this] { return Steps() == 30; }, 120000));
  EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
  std::ostringstream saved;
  Form->Session().Save(saved);
  EXPECT_TRUE(QByteArray::fromStdString(saved.str()) == Contents(Dir.filePath("batch.state")));
}

}  // namespace
}  // namespace quarnel
