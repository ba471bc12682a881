#pragma once
// How the window shows a mark of the front layer's field rules: a red
// background and the message as the widget's tooltip, the widget's own
// tooltip kept aside until the mark goes.
#include <QString>

class QWidget;

namespace quarnel {

// The message, or no mark where it is empty.
void ShowMark(QWidget* widget, const QString& message);

// A widget's own tooltip, kept aside while a mark shows its message.
void SetOwnToolTip(QWidget* widget, const QString& toolTip);

}  // namespace quarnel
