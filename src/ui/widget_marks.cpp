/*
 * Puts a mark on a widget and takes it off again. The saved-tooltip property is the only record of
 * it: while that is set the widget counts as marked, and Mark, Unmark and SetOwnToolTip all branch
 * on it.
 */
#include "ui/widget_marks.h"

#include "front/field_marks.h"

#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace quarnel {

namespace {

const QColor MarkColor = QColor::fromRgb(MarkRgb);
// Where a marked widget keeps the tooltip it had before.
constexpr const char* SavedToolTip = "quarnelToolTip";

void Mark(QWidget* widget, const QString& message) {
  // Only the first mark saves the tooltip; a second one would otherwise store the first message as
  // the widget's own. An empty tooltip still makes a valid property.
  if (!widget->property(SavedToolTip).isValid()) {
    widget->setProperty(SavedToolTip, widget->toolTip());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, MarkColor);
    palette.setColor(QPalette::Window, MarkColor);
    // A label takes the window's background role (Button), not Window.
    palette.setColor(widget->backgroundRole(), MarkColor);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
  widget->setToolTip(message);
}

void Unmark(QWidget* widget) {
  const QVariant saved = widget->property(SavedToolTip);
  if (!saved.isValid()) return;
  widget->setToolTip(saved.toString());
  // An invalid QVariant removes the property, which ends the marked state.
  widget->setProperty(SavedToolTip, QVariant());
  widget->setPalette(QPalette());
  widget->setAutoFillBackground(false);
}

}  // namespace

void ShowMark(QWidget* widget, const QString& message) {
  if (message.isEmpty()) {
    Unmark(widget);
  } else {
    Mark(widget, message);
  }
}

void SetOwnToolTip(QWidget* widget, const QString& toolTip) {
  if (widget->property(SavedToolTip).isValid()) widget->setProperty(SavedToolTip, toolTip);
  else widget->setToolTip(toolTip);
}

}  // namespace quarnel
