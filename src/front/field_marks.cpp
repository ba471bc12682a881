/*
 * Tries the model's own conversion on a field's text and turns the error into a mark. Edits check
 * one field at once; StepMustWait checks all the fields a step reads, and StepDone uses what it
 * found to decide whether a failure belongs on the step counter.
 */
#include "front/field_marks.h"

#include <exception>
#include <vector>

#include "front/help_texts.h"
#include "model/errors.h"

namespace quarnel {

// The converted value is dropped; only whether the conversion throws matters here.
std::string FieldError(const TParameterSource& source, TField field) {
  try {
    if (Info(field).Kind == TFieldKind::Integer) {
      ReadInteger(source, field);
    } else {
      ReadReal(source, field);
    }
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

TFieldMarks::TFieldMarks(const TParameterSource& source, TShowMark show) : FSource(source), FShow(std::move(show)) {}

void TFieldMarks::Edited(TField field) {
  FTyping[Slot(field)] = true;
  Check(field);
}

bool TFieldMarks::Check(TField field) {
  const std::string message = FieldError(FSource, field);
  Show(field, message.empty() ? message : MarkText(field, message));
  return message.empty();
}

// The conversion's message, what an empty field needs, and the field's own
// tooltip, which says how a number is written.
std::string TFieldMarks::MarkText(TField field, const std::string& message) const {
  std::string text = ErrorBoxText(message);
  if (FSource.FieldText(field).empty()) {
    text += Info(field).Kind == TFieldKind::Integer ? "\nThe field is empty: it needs a whole number."
                                                    : "\nThe field is empty: it needs a number.";
  }
  return text + "\n\n" + FieldToolTip(field, FSource.DecimalSymbol());
}

bool TFieldMarks::StepMustWait() {
  FStepFieldFails = false;
  FHolding.reset();
  static const std::vector<TField> stepFields = FieldsReadAt(TReadAt::Step);
  // The loop does not stop at the first bad field, so every mark is brought up to date. Only a
  // field still being typed into holds the step; one already left lets it run and fail.
  for (TField field : stepFields) {
    if (Check(field)) continue;
    FStepFieldFails = true;
    if (!FHolding && BeingTyped(field)) FHolding = field;
  }
  return FHolding.has_value();
}

void TFieldMarks::StepDone(bool failed, const std::string& message) {
  // A failure with a bad field present leaves the counter's mark as it is.
  if (failed && !FStepFieldFails) {
    Show(std::nullopt, message);
  } else if (!failed) {
    Show(std::nullopt, {});
  }
}

void TFieldMarks::Show(std::optional<TField> field, const std::string& message) {
  // The slot after the last field belongs to the step counter.
  std::string& shown = FShown[field ? Slot(*field) : Fields.size()];
  if (shown == message) return;
  shown = message;
  FShow(field, message);
}

}  // namespace quarnel
