#pragma once
// A main window opened on the offscreen platform, its error boxes recorded
// instead of shown.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "ui/caption_label.h"
#include "ui/lattice_view.h"
#include "ui/main_window.h"

namespace quarnel {

// A component of the window, found by its object name; null when there is
// none of that name and type.
template <class T>
T* Component(const QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

class MainWindowTest : public ::testing::Test {
 protected:
  void Open(const QString& decimalSymbol = QStringLiteral(",")) {
    Form = std::make_unique<TForm1>(
        [this](const QString& text) {
          Boxes << text;
          if (OnBox) OnBox();
        },
        decimalSymbol);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  template <class T>
  T* Widget(const char* name) const {
    return Component<T>(*Form, name);
  }

  int Steps() const { return Widget<TCaptionLabel>("lbl_Steps")->text().toInt(); }

  // The lattice as the panel shows it on the screen, border included.
  QImage PanelPicture() const { return Widget<TLatticePanel>("ZeichenPanel")->grab().toImage(); }

  void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }

  void Stop() {
    if (Widget<QTimer>("Timer1")->isActive()) QTest::mouseClick(Widget<QPushButton>("B_stop"), Qt::LeftButton);
  }

  // What the window shows on the screen (the offscreen platform's grab
  // returns what was last painted), cut to one of its components.
  QImage OnScreen(const QWidget* component) const {
    const QImage window = Form->screen()->grabWindow(Form->winId()).toImage();
    return window.copy(QRect(component->mapTo(Form.get(), QPoint(0, 0)), component->size()));
  }

  QStringList Boxes;
  std::function<void()> OnBox;  // runs as each box opens
  std::unique_ptr<TForm1> Form;
};

}  // namespace quarnel
