/*
 * Marks fields whose text the model cannot convert and decides whether a timer step has to wait.
 * StepMustWait comes before a step and StepDone after it, since FStepFieldFails carries over
 * whether a field already explains a failure. The saved-tooltip property on a widget doubles as
 * the sign that it is marked.
 */
#include "ui/field_marks.h"

#include <QLineEdit>
#include <QPalette>
#include <QVariant>

#include <exception>

#include "ui/error_reporter.h"

namespace quarnel {

namespace {

const QColor MarkColor(0xFF, 0x99, 0x99);
// Where a marked widget keeps the tooltip it had before.
constexpr const char* SavedToolTip = "quarnelToolTip";

}  // namespace

TFieldMarks::TFieldMarks(const std::array<QLineEdit*, Fields.size()>& edits, const TParameterSource& source,
                         QWidget* stepCounter)
    : FEdits(edits), FSource(source), FStepCounter(stepCounter) {}

void TFieldMarks::Edited(TField field) {
  FTyping[Slot(field)] = true;
  Check(field);
}

bool TFieldMarks::Check(TField field) {
  QLineEdit* edit = FEdits[Slot(field)];
  try {
    if (Info(field).Kind == TFieldKind::Integer) {
      // The value is discarded; what counts is whether the conversion throws.
      ReadInteger(FSource, field);
    } else {
      ReadReal(FSource, field);
    }
  } catch (const std::exception& error) {
    Mark(edit, TErrorReporter::BoxText(error.what()));
    return false;
  }
  Unmark(edit);
  return true;
}

bool TFieldMarks::StepMustWait() {
  FStepFieldFails = false;
  FHolding.reset();
  static const std::vector<TField> stepFields = FieldsReadAt(TReadAt::Step);
  for (TField field : stepFields) {
    // The loop goes on after a holding field is found, so the marks of all the step's fields are
    // brought up to date; the first such field stays in FHolding.
    if (Check(field)) continue;
    FStepFieldFails = true;
    if (!FHolding && BeingTyped(field)) FHolding = field;
  }
  return FHolding.has_value();
}

void TFieldMarks::StepDone(bool failed, const QString& message) {
  if (failed && !FStepFieldFails) {
    Mark(FStepCounter, message);
  } else if (!failed) {
    Unmark(FStepCounter);
  }
}

void TFieldMarks::SetToolTip(QWidget* widget, const QString& toolTip) {
  // While the widget is marked the new tooltip goes into the saved slot, so the error message
  // stays visible and Unmark later restores the new text.
  if (widget->property(SavedToolTip).isValid()) widget->setProperty(SavedToolTip, toolTip);
  else widget->setToolTip(toolTip);
}

void TFieldMarks::Mark(QWidget* widget, const QString& message) {
  // Only the first mark saves the tooltip. Saving again would store the previous error message as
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

void TFieldMarks::Unmark(QWidget* widget) {
  const QVariant saved = widget->property(SavedToolTip);
  if (!saved.isValid()) return;
  widget->setToolTip(saved.toString());
  // Setting an invalid QVariant removes the dynamic property, which ends the marked state.
  widget->setProperty(SavedToolTip, QVariant());
  // A default palette drops the mark's colours and lets the widget inherit its colours again.
  widget->setPalette(QPalette());
  widget->setAutoFillBackground(false);
}

}  // namespace quarnel
