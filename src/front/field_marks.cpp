#include "front/field_marks.h"

#include <exception>
#include <vector>

#include "model/errors.h"

namespace quarnel {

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
  Show(field, message.empty() ? message : ErrorBoxText(message));
  return message.empty();
}

bool TFieldMarks::StepMustWait() {
  FStepFieldFails = false;
  FHolding.reset();
  static const std::vector<TField> stepFields = FieldsReadAt(TReadAt::Step);
  for (TField field : stepFields) {
    if (Check(field)) continue;
    FStepFieldFails = true;
    if (!FHolding && BeingTyped(field)) FHolding = field;
  }
  return FHolding.has_value();
}

void TFieldMarks::StepDone(bool failed, const std::string& message) {
  if (failed && !FStepFieldFails) {
    Show(std::nullopt, message);
  } else if (!failed) {
    Show(std::nullopt, {});
  }
}

void TFieldMarks::Show(std::optional<TField> field, const std::string& message) {
  std::string& shown = FShown[field ? Slot(*field) : Fields.size()];
  if (shown == message) return;
  shown = message;
  FShow(field, message);
}

}  // namespace quarnel
