#pragma once
// Shows which field a step fails on while the user types, and holds a step
// back while a text is being typed.
//
// A field whose text does not convert is marked: a red background, the
// message as its tooltip, until its text converts. A step that is about to
// read such a field waits while the field was edited less than a second
// ago, so the intermediate texts of typing ("-", "1e") open no box; a
// second after the last keystroke the step runs and fails as it always did.
// A step that fails with no field to blame marks the step counter until a
// step succeeds.
#include <QElapsedTimer>
#include <QString>

#include <array>
#include <string>

#include "model/parameters.h"

class QLineEdit;
class QWidget;

namespace quarnel {

class TFieldMarks {
 public:
  // How long a field counts as being typed into, in milliseconds.
  static constexpr int TypingTime = 1000;

  TFieldMarks(const std::array<QLineEdit*, Fields.size()>& edits, const TParameterSource& source,
              QWidget* stepCounter);

  // After each user edit of a field: marks or unmarks it at once.
  void Edited(TField field);
  // True while the field was edited less than TypingTime ago.
  bool BeingTyped(TField field) const;
  // Checks a field's text with the model's conversion and marks or unmarks
  // it; true when it converts.
  bool Check(TField field);

  // Checks the fields a timer step reads. True when the step has to wait.
  bool StepMustWait();
  // After a step ran: a failure that no field explains marks the counter;
  // a success clears it.
  void StepDone(bool failed, const QString& message);

 private:
  void Mark(QWidget* widget, const QString& message);
  void Unmark(QWidget* widget);

  std::array<QLineEdit*, Fields.size()> FEdits;
  const TParameterSource& FSource;
  QWidget* FStepCounter;
  std::array<QElapsedTimer, Fields.size()> FEditTimes;
  bool FStepFieldFails = false;  // at the last check before a step
};

}  // namespace quarnel
