// The main window as a user meets it: its components, its picture, its
// handlers and its error boxes.
#include <gtest/gtest.h>

#include <new>

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "ui/caption_label.h"
#include "ui/chart/line_chart.h"
#include "ui/lattice_view.h"
#include "ui/main_window.h"
#include "window_fixture.h"

namespace quarnel {
namespace {

int WhitePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == 0xFFFFFFFF;
  }
  return count;
}

struct TPlace {
  const char* Name;
  QRect Box;
};

TEST_F(MainWindowTest, ComponentsStandAtTheirPlaces) {
  Open();
  const TPlace places[] = {
      {"ZeichenPanel", {8, 9, 404, 404}}, {"B_setup", {526, 8, 75, 25}},    {"B_stop", {444, 8, 75, 25}},
      {"Chart1", {416, 144, 369, 320}},   {"E_interf", {534, 72, 43, 20}},  {"E_thresh", {534, 48, 43, 20}},
      {"E_death", {670, 48, 35, 20}},     {"E_noise", {534, 96, 43, 20}},   {"E_iterate", {374, 424, 35, 20}},
      {"E_multi", {670, 72, 35, 20}},     {"E_interEff", {230, 424, 43, 20}}, {"E_diffEff", {94, 424, 35, 20}}};
  for (const TPlace& place : places) {
    auto* widget = Form->findChild<QWidget*>(QLatin1String(place.Name));
    ASSERT_NE(widget, nullptr) << place.Name;
    EXPECT_EQ(widget->geometry(), place.Box) << place.Name;
  }
  for (const char* name : {"lbl_Steps", "lbl_timesteps", "Lbl_Sphere", "Lbl_statProb", "Lbl_death", "Label1", "Label2",
                           "Label3", "Label4", "Label5", "Cb_aging", "Cb_rand", "Cb_Field", "Timer1"}) {
    EXPECT_NE(Form->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
  }
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Quarnel"));
  // The menu bar above the form; the window grows by its height alone.
  const auto* bar = Form->findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), QRect(0, 0, Form->width(), bar->height()));
  EXPECT_GT(bar->height(), 0);
  const QSize frame = Form->frameGeometry().size() - Form->geometry().size();
  EXPECT_EQ(Form->Client().geometry(), QRect(QPoint(0, bar->height()), QSize(800, 512) - frame));
  EXPECT_EQ(Form->frameGeometry().size(), QSize(800, 512 + bar->height()));
  // Enabled from the start, at 20 steps per second; full speed is the
  // layout's 1 ms.
  EXPECT_TRUE(Widget<QTimer>("Timer1")->isActive());
  // The paced timer is re-armed for the time left to each step's due time
  // (none when a busy machine has made it late).
  EXPECT_EQ(Widget<QComboBox>("PaceBox")->currentText(), QStringLiteral("20 steps per second"));
  EXPECT_GE(Widget<QTimer>("Timer1")->interval(), 0);
  EXPECT_LE(Widget<QTimer>("Timer1")->interval(), 50);
  for (const char* name : {"Cb_aging", "Cb_rand", "Cb_Field"}) {
    EXPECT_FALSE(Widget<QCheckBox>(name)->isChecked()) << name;
  }
  EXPECT_EQ(Widget<QPushButton>("B_stop")->text(), QStringLiteral("start / stop"));
  EXPECT_EQ(Widget<QLabel>("Label1")->text(), QStringLiteral("noise amplitude :"));
  EXPECT_TRUE(Widget<QLabel>("Label1")->alignment() & Qt::AlignRight);
}

// Every caption in the layout's font: none may run under another component
// or be cut off.
TEST_F(MainWindowTest, CaptionsStayClearOfTheOtherComponents) {
  Open();
  EXPECT_EQ(QFontInfo(Form->font()).family(), QStringLiteral("Tahoma")) << "fonts-wine is not installed";
  const QList<QWidget*> components = Form->Client().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (const QWidget* component : components) {
    const bool label = qobject_cast<const QLabel*>(component) != nullptr;
    if (!label && qobject_cast<const QCheckBox*>(component) == nullptr) continue;
    const std::string name = component->objectName().toStdString();
    EXPECT_GE(component->width(), component->sizeHint().width()) << name;
    EXPECT_TRUE(Form->Client().rect().contains(component->geometry())) << name;
    // The layout stacks the check boxes one pixel into each other.
    if (!label) continue;
    for (const QWidget* other : components) {
      if (other == component) continue;
      EXPECT_FALSE(component->geometry().intersects(other->geometry()))
          << name << " runs under " << other->objectName().toStdString();
    }
  }
}

// A caption label keeps the edge it is aligned to as its text changes.
TEST(CaptionLabel, SizesItselfToEveryCaption) {
  struct TCase {
    const char* Caption;
    bool RightAligned;
  };
  const QRect box(100, 10, 40, 12);
  for (const TCase& c : {TCase{"1", false}, TCase{"10000000", false}, TCase{"-2147483648", false},
                         TCase{"1", true}, TCase{"a much longer caption :", true}}) {
    QWidget parent;
    TCaptionLabel label(&parent, QStringLiteral("x"), box, c.RightAligned);
    label.SetCaption(QString::fromLatin1(c.Caption));
    const int width = std::max(box.width(), label.fontMetrics().horizontalAdvance(label.text()));
    EXPECT_EQ(label.width(), width) << c.Caption;
    if (c.RightAligned) {
      EXPECT_EQ(label.geometry().right(), box.right()) << c.Caption;
    } else {
      EXPECT_EQ(label.x(), box.x()) << c.Caption;
    }
    EXPECT_EQ(label.y(), box.y()) << c.Caption;
    EXPECT_EQ(label.height(), box.height()) << c.Caption;
  }
}

TEST_F(MainWindowTest, TheStepCounterShowsEveryDigit) {
  Open();
  Stop();
  // Nine steps before the eighth digit.
  const_cast<TSimulation&>(Form->Simulation()).StepCount = 9'999'999;
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 10'000'000; }));
  Stop();
  const TCaptionLabel* counter = Widget<TCaptionLabel>("lbl_Steps");
  EXPECT_EQ(counter->x(), 670);
  EXPECT_GE(counter->width(), counter->fontMetrics().horizontalAdvance(counter->text()));
}

// The panel takes the first focus and shows it on its border.
TEST_F(MainWindowTest, TheFirstFocusShowsOnThePanel) {
  Open();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  const TLatticePanel* panel = Widget<TLatticePanel>("ZeichenPanel");
  EXPECT_EQ(QApplication::focusWidget(), panel);
  const QColor highlight = Form->palette().color(QPalette::Highlight);
  const QPoint border[] = {{0, 0}, {1, 200}, {402, 403}, {200, 402}};
  QTest::qWait(20);
  for (const QPoint& p : border) EXPECT_EQ(OnScreen(panel).pixelColor(p), highlight) << p.x() << "," << p.y();
  Widget<QLineEdit>("E_interf")->setFocus();
  QTest::qWait(20);
  for (const QPoint& p : border) EXPECT_NE(OnScreen(panel).pixelColor(p), highlight) << p.x() << "," << p.y();
}

TEST_F(MainWindowTest, TheStepLabelKeepsItsNameUntilTheFirstStep) {
  Form = std::make_unique<TForm1>([this](const QString& text) { Boxes << text; }, QStringLiteral(","));
  EXPECT_EQ(Widget<TCaptionLabel>("lbl_Steps")->text(), QStringLiteral("lbl_Steps"));
  Form->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Widget<TCaptionLabel>("lbl_Steps")->text() == QStringLiteral("1"); }));
}

TEST_F(MainWindowTest, TabOrderFollowsTheLayout) {
  Open();
  const char* expected[] = {"B_setup",   "B_stop",  "E_interf",   "E_thresh",  "Cb_aging", "E_death", "E_noise",
                            "E_iterate", "E_multi", "E_interEff", "E_diffEff", "Cb_rand",  "Cb_Field"};
  QWidget* widget = Widget<TLatticePanel>("ZeichenPanel");
  for (const char* next : expected) {
    widget = widget->nextInFocusChain();
    while (widget->focusPolicy() == Qt::NoFocus) widget = widget->nextInFocusChain();
    EXPECT_EQ(widget, Widget<QWidget>(next)) << next;
  }
}

TEST_F(MainWindowTest, DefaultTextsFollowTheDecimalSymbol) {
  for (const QString& symbol : {QStringLiteral(","), QStringLiteral(".")}) {
    Open(symbol);
    EXPECT_EQ(Widget<QLineEdit>("E_diffEff")->text(), QStringLiteral("1") + symbol + QStringLiteral("0"));
    EXPECT_EQ(Widget<QLineEdit>("E_thresh")->text(), QStringLiteral("0") + symbol + QStringLiteral("09"));
    EXPECT_EQ(Widget<QLineEdit>("E_multi")->text(), QStringLiteral("2"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(' ').toStdString();
    EXPECT_TRUE(Form->Simulation().LatticeExists());
  }
}

TEST_F(MainWindowTest, TheOtherSeparatorIsStillInvalid) {
  Open(QStringLiteral("."));
  Stop();
  Widget<QLineEdit>("E_diffEff")->setText(QStringLiteral("0,5"));
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  EXPECT_EQ(Boxes, QStringList{QStringLiteral("'0,5' is not a valid floating point value.")});
}

TEST_F(MainWindowTest, AfterAResetThePanelShowsBlackWithTheWhiteSeed) {
  Open();
  Stop();
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  QTest::qWait(20);
  const QImage panel = PanelPicture();
  // The client area starts 2 pixels inside the border.
  EXPECT_EQ(panel.pixelColor(2 + 200, 2 + 200), QColor(Qt::white));
  EXPECT_EQ(panel.pixelColor(2 + 203, 2 + 203), QColor(Qt::white));
  EXPECT_EQ(panel.pixelColor(2 + 199, 2 + 200), QColor(Qt::black));
  EXPECT_EQ(panel.pixelColor(2 + 0, 2 + 0), QColor(Qt::black));
  EXPECT_EQ(panel.pixelColor(2 + 399, 2 + 399), QColor(Qt::black));
  // Column 100 lies under the border.
  EXPECT_NE(panel.pixelColor(2 + 400, 2 + 200), QColor(Qt::black));
  EXPECT_EQ(Form->Simulation().Picture()->Gray(401, 200), 0);
}

TEST_F(MainWindowTest, TheRunGoesWithoutAClickAndStartStopToggles) {
  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() > 0; }));
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
  const int stoppedAt = Steps();
  const QImage picture = PanelPicture();
  const QImage chart = Widget<TLineChart>("Chart1")->grab().toImage();
  QTest::qWait(100);
  EXPECT_EQ(Steps(), stoppedAt);
  EXPECT_EQ(PanelPicture(), picture);
  EXPECT_EQ(Widget<TLineChart>("Chart1")->grab().toImage(), chart);
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  EXPECT_TRUE(Widget<QTimer>("Timer1")->isActive());
  QTest::qWait(100);
  EXPECT_GT(Steps(), stoppedAt);
}

TEST_F(MainWindowTest, NewSetupWhileStoppedShowsTheSeedAndStepZero) {
  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 2; }));
  Stop();
  const QString count = Widget<TCaptionLabel>("lbl_Steps")->text();
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  EXPECT_EQ(Widget<TCaptionLabel>("lbl_Steps")->text(), QStringLiteral("0"));
  EXPECT_EQ(Form->Simulation().StepCount, 0);
  ASSERT_EQ(Widget<TLineChart>("Chart1")->Picture().Elements().size(), 1u);  // the pen move alone
  QTest::qWait(20);
  EXPECT_EQ(PanelPicture().pixelColor(2 + 202, 2 + 210), QColor(Qt::black));
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 1 && Widget<TCaptionLabel>("lbl_Steps")->text() != count; }));
}

// A preset from the menu: its texts in the window's decimal symbol, its
// boxes, a new setup from its seed, and the run going.
TEST_F(MainWindowTest, APresetFillsTheFormAndStartsFromItsSeed) {
  Form = std::make_unique<TForm1>([this](const QString& text) { Boxes << text; }, QStringLiteral(","));
  Open();
  Stop();
  Widget<QLineEdit>("E_noise")->setText(QStringLiteral("1,5"));
  Form->findChild<QAction*>(QStringLiteral("Preset_thin-branches"))->trigger();
  EXPECT_EQ(Widget<QLineEdit>("E_thresh")->text(), QStringLiteral("0,06"));
  EXPECT_EQ(Widget<QLineEdit>("E_noise")->text(), QStringLiteral("0,4"));  // back to its default
  EXPECT_EQ(Form->Session().SetupSeed(), 7u);
  EXPECT_TRUE(Widget<QTimer>("Timer1")->isActive());
  Form->findChild<QAction*>(QStringLiteral("Preset_aging"))->trigger();
  EXPECT_TRUE(Widget<QCheckBox>("Cb_aging")->isChecked());
  EXPECT_EQ(Widget<QLineEdit>("E_death")->text(), QStringLiteral("20"));
  EXPECT_EQ(Widget<QLineEdit>("E_thresh")->text(), QStringLiteral("0,09"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 3; }));
  EXPECT_TRUE(Boxes.isEmpty());
}

// "new Setup" resets the lattice before it reads the failing field: the box
// opens over the reset lattice, not over the crystal before it.
TEST_F(MainWindowTest, AnErrorBoxOpensOverTheLatticeAsItStands) {
  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 3; }));
  Stop();
  QTest::qWait(20);
  ASSERT_GT(WhitePixels(OnScreen(Widget<TLatticePanel>("ZeichenPanel")->ClientArea())), 16);
  int whiteAtTheBox = -1;
  OnBox = [&] { whiteAtTheBox = WhitePixels(OnScreen(Widget<TLatticePanel>("ZeichenPanel")->ClientArea())); };
  Widget<QLineEdit>("E_diffEff")->setText(QStringLiteral("x"));
  QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_EQ(whiteAtTheBox, 16);  // the seed alone
}

TEST_F(MainWindowTest, JustTheFieldRedrawsAtOnce) {
  Open();
  QTest::qWait(100);
  Stop();
  const QImage crystal = PanelPicture();
  QTest::mouseClick(Widget<QCheckBox>("Cb_Field"), Qt::LeftButton);
  QTest::qWait(20);
  // The seed now shows its potential instead of its age.
  EXPECT_NE(PanelPicture(), crystal);
  EXPECT_EQ(Form->Simulation().Cells(50, 50).GrayLevel,
            static_cast<int>(std::lround(NarrowToDouble(Form->Simulation().Cells(50, 50).Potential) * 510)));
}

TEST_F(MainWindowTest, EmptyingTheMultiplierWarnsOnceTheFieldIsLeftAndTypingRedraws) {
  Open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() >= 1; }));  // heat around the crystal to show brighter
  Stop();
  QLineEdit* multiplier = Widget<QLineEdit>("E_multi");
  multiplier->setFocus();
  multiplier->selectAll();
  QTest::keyClick(multiplier, Qt::Key_Backspace);
  QTest::qWait(1500);
  EXPECT_TRUE(Boxes.isEmpty());  // the user may be on the way to a number
  QTest::keyClick(multiplier, Qt::Key_Return);  // leaves it as it is
  EXPECT_EQ(Boxes, QStringList{QStringLiteral("'' is not a valid floating point value.")});
  const QImage before = PanelPicture();
  TypeInto(Widget<QLineEdit>("E_multi"), QStringLiteral("4"));
  EXPECT_EQ(Boxes.size(), 1);
  QTest::qWait(20);
  EXPECT_NE(PanelPicture(), before);  // the warm melt around the crystal is twice as bright
}

// A text that does not convert stops the run with its box: no tick after it
// spreads the heat without a step to count.
TEST_F(MainWindowTest, AnInvalidDeathAgeStopsTheRunWithOneBox) {
  Open();
  QTest::qWait(50);
  Widget<QLineEdit>("E_death")->setText(QStringLiteral("x"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Boxes.isEmpty(); }));
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
  EXPECT_TRUE(Widget<QLabel>("StatusLine")->text().startsWith("stopped in step ")) <<
      Widget<QLabel>("StatusLine")->text().toStdString();
  const int stoppedAt = Steps();
  const QImage stopped = PanelPicture();
  QTest::qWait(100);
  EXPECT_EQ(Steps(), stoppedAt);
  EXPECT_EQ(PanelPicture(), stopped);
  EXPECT_EQ(Boxes, QStringList{QStringLiteral("'x' is not a valid integer value.")});
  // A valid text and start / stop let the run go on.
  Widget<QLineEdit>("E_death")->setText(QStringLiteral("500"));
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Steps() > stoppedAt; }));
}

}  // namespace
}  // namespace quarnel
