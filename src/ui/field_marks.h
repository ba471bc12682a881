#pragma once
// Shows which field a step fails on while the user types, and holds a step
// back while a text is being typed.
//
// A field whose text does not convert is marked: a red background, the
// message as its tooltip, until its text converts. A step that is about to
// read such a field waits while the user is typing into it, so the
// intermediate texts of typing ("-", "1e") open no box and no keystroke is
// lost to one; once the user leaves the field (Tab, a click elsewhere,
// Return) the step runs and fails as it always did. A step that fails with
// no field to blame marks the step counter until a step succeeds.
#include <QString>

#include <array>
#include <optional>
#include <string>

#include "model/parameters.h"

class QLineEdit;
class QWidget;

namespace quarnel {

class TFieldMarks {
 public:
  TFieldMarks(const std::array<QLineEdit*, Fields.size()>& edits, const TParameterSource& source,
              QWidget* stepCounter);

  // After each user edit of a field: marks or unmarks it at once.
  void Edited(TField field);
  // The user has left the field, or confirmed it with Return.
  void Left(TField field) { FTyping[Slot(field)] = false; }
  // True from an edit by the user until the user leaves the field.
  bool BeingTyped(TField field) const { return FTyping[Slot(field)]; }
  // The field that holds the steps back: a field being typed into whose
  // text a step needs and cannot convert. Set by StepMustWait.
  const std::optional<TField>& Holding() const { return FHolding; }
  // Checks a field's text with the model's conversion and marks or unmarks
  // it; true when it converts.
  bool Check(TField field);

  // A widget's own tooltip, kept aside while a mark shows its message.
  static void SetToolTip(QWidget* widget, const QString& toolTip);

  // Checks the fields a timer step reads. True when the step has to wait.
  bool StepMustWait();
  // After a step ran: a failure that no field explains marks the counter;
  // a success clears it.
  void StepDone(bool failed, const QString& message);

 private:
  static std::size_t Slot(TField field) { return static_cast<std::size_t>(field); }
  void Mark(QWidget* widget, const QString& message);
  void Unmark(QWidget* widget);

  std::array<QLineEdit*, Fields.size()> FEdits;
  const TParameterSource& FSource;
  QWidget* FStepCounter;
  std::array<bool, Fields.size()> FTyping{};
  std::optional<TField> FHolding;
  bool FStepFieldFails = false;  // at the last check before a step
};

}  // namespace quarnel
