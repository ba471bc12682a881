// A step of two billion sub-steps in the window: the window stays alive,
// says how far the step has come, and start / stop or closing the window
// take the step back, leaving the state before it.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QTimer>

#include <sstream>

#include "model/dump_text.h"
#include "ui/status_line.h"
#include "ui/window_actions.h"
#include "window_fixture.h"

namespace quarnel {
namespace {

class LongStepTest : public MainWindowTest {
 protected:
  // A new setup with two billion iteration steps, stopped.
  void OpenWithALongStep() {
    Open();
    Stop();
    Widget<QLineEdit>("E_iterate")->setText(QStringLiteral("2000000000"));
    QTest::mouseClick(Widget<QPushButton>("B_setup"), Qt::LeftButton);
    Before = Dump();
    StepsBefore = Steps();
  }

  std::string Dump() const {
    std::ostringstream out;
    WriteDump(out, Form->Simulation());
    return out.str();
  }

  QString Status() const { return Widget<TStatusLine>("StatusLine")->text(); }

  std::string Before;
  int StepsBefore = 0;
};

TEST_F(LongStepTest, StartStopTakesTheStepBack) {
  OpenWithALongStep();
  QString during;
  QTimer::singleShot(800, Form.get(), [&] {
    during = Status();
    QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  });
  Form->Actions().Step()->trigger();
  EXPECT_TRUE(during.startsWith(QStringLiteral("step 1: sub-step "))) << during.toStdString();
  EXPECT_EQ(Dump(), Before);
  EXPECT_EQ(Steps(), StepsBefore);
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
  EXPECT_TRUE(Status().startsWith(QStringLiteral("stopped"))) << Status().toStdString();
  EXPECT_TRUE(Boxes.isEmpty());
}

TEST_F(LongStepTest, EscapeTakesTheStepBackAndStopsTheRun) {
  OpenWithALongStep();
  QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);  // running again
  bool escaped = false;
  QTimer::singleShot(300, Form.get(), [&] {
    QTest::keyClick(Widget<QLineEdit>("E_thresh"), Qt::Key_Escape);
    escaped = true;
  });
  // The timer's next event is the long step.
  ASSERT_TRUE(QTest::qWaitFor([&] { return escaped && !Widget<QTimer>("Timer1")->isActive(); }, 60000));
  EXPECT_TRUE(Status().startsWith(QStringLiteral("stopped"))) << Status().toStdString();
  EXPECT_EQ(Dump(), Before);
  EXPECT_FALSE(Widget<QTimer>("Timer1")->isActive());
}

TEST_F(LongStepTest, OtherInputWaitsAndClosingTakesTheStepBack) {
  OpenWithALongStep();
  bool closedDuring = true;
  QTimer::singleShot(300, Form.get(), [&] {
    // A click on a check box changes nothing while the step runs.
    QTest::mouseClick(Widget<QCheckBox>("Cb_aging"), Qt::LeftButton);
    Form->close();
    closedDuring = !Form->isVisible();
  });
  Form->Actions().Step()->trigger();
  EXPECT_FALSE(closedDuring);
  EXPECT_FALSE(Widget<QCheckBox>("Cb_aging")->isChecked());
  EXPECT_EQ(Dump(), Before);
  // The window goes once the step is taken back.
  QTest::qWait(50);
  EXPECT_FALSE(Form->isVisible());
}

}  // namespace
}  // namespace quarnel
