#pragma once
// Which field a step fails on while the user types, and when a step waits
// for a text being typed.
//
// A field whose text does not convert is marked (the window and the page
// show it red, with the message as its tooltip) until its text converts. A
// step that is about to read such a field waits while the user is typing
// into it, so the intermediate texts of typing ("-", "1e") open no box and
// no keystroke is lost to one; once the user leaves the field (Tab, a click
// elsewhere, Return) the step runs and fails as it always did. A step that
// fails with no field to blame marks the step counter until a step
// succeeds.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/parameters.h"

namespace quarnel {

// The colour of a mark, 0xRRGGBB: a light red.
inline constexpr std::uint32_t MarkRgb = 0xFF9999;

class TFieldMarks {
 public:
  // Shows a mark on a field, or on the step counter where no field is
  // given: the message (for a field with what it needs and its own
  // tooltip), or no mark where it is empty. Called when a mark changes
  // only.
  using TShowMark = std::function<void(std::optional<TField> field, const std::string& message)>;

  TFieldMarks(const TParameterSource& source, TShowMark show);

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

  // Checks the fields a timer step reads. True when the step has to wait.
  bool StepMustWait();
  // After a step ran: a failure that no field explains marks the counter;
  // a success clears it.
  void StepDone(bool failed, const std::string& message);

 private:
  static std::size_t Slot(TField field) { return static_cast<std::size_t>(field); }
  void Show(std::optional<TField> field, const std::string& message);
  std::string MarkText(TField field, const std::string& message) const;

  const TParameterSource& FSource;
  TShowMark FShow;
  std::array<bool, Fields.size()> FTyping{};
  // The messages shown, the step counter's last.
  std::array<std::string, Fields.size() + 1> FShown;
  std::optional<TField> FHolding;
  bool FStepFieldFails = false;  // at the last check before a step
};

// The conversion's message for a field's text; empty when it converts.
std::string FieldError(const TParameterSource& source, TField field);

}  // namespace quarnel
