// Shows which field a step fails on while the user types, and holds a step
// back while a text is being typed: a field whose text does not convert is
// marked red with the message as its tooltip; a step that needs such a
// field waits while the user is typing into it, and runs (and fails as it
// always did) once the user leaves the field. A step that fails with no
// field to blame marks the step counter until a step succeeds.
export class FieldMarks {
  // edits: the fields' inputs in the order of the model's table.
  constructor(session, edits, fields, stepFields, stepCounter, boxText) {
    this.session = session;
    this.edits = edits;
    this.fields = fields;
    this.stepFields = stepFields;
    this.stepCounter = stepCounter;
    this.boxText = boxText;
    this.typing = edits.map(() => false);
    this.holding = null;
    this.stepFieldFails = false;
  }

  edited(field) {
    this.typing[field] = true;
    this.check(field);
  }

  left(field) {
    this.typing[field] = false;
  }

  // Checks a field's text with the model's conversion; true when it converts.
  check(field) {
    const message = this.session.fieldError(field);
    if (message) {
      this.mark(this.edits[field], this.boxText(message));
      return false;
    }
    this.unmark(this.edits[field]);
    return true;
  }

  // True when the next step has to wait.
  stepMustWait() {
    this.stepFieldFails = false;
    this.holding = null;
    for (const field of this.stepFields) {
      if (this.check(field)) continue;
      this.stepFieldFails = true;
      if (this.holding === null && this.typing[field]) this.holding = field;
    }
    return this.holding !== null;
  }

  stepDone(failed, message) {
    if (failed && !this.stepFieldFails) this.mark(this.stepCounter, message);
    else if (!failed) this.unmark(this.stepCounter);
  }

  mark(element, message) {
    if (!element.classList.contains("marked")) {
      element.dataset.savedTitle = element.title;
      element.classList.add("marked");
    }
    element.title = message;
  }

  unmark(element) {
    if (!element.classList.contains("marked")) return;
    element.classList.remove("marked");
    element.title = element.dataset.savedTitle ?? "";
    delete element.dataset.savedTitle;
  }
}
