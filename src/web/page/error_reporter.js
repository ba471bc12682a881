// Shows the errors that leave the page's handlers, one box at a time. While
// a box is open no step runs, and after it a step that fails with the
// message of the last box stays silent until some step completes again, or
// until the user changes something (forget).
import { boxIsOpen, showError } from "./dialog.js";

export class ErrorReporter {
  constructor(session, boxText) {
    this.session = session;
    this.boxText = boxText;
    this.lastMessage = "";
    this.lastFailure = "";
    this.lastFailureStops = false;
  }

  // Runs a handler (a session call that returns its failure's message).
  run(handler) {
    const message = handler();
    if (message) this.show(message);
    return message;
  }

  // "notRun", "done" or "failed".
  runStep(step) {
    if (boxIsOpen()) return "notRun";
    const message = step();
    if (!message) {
      this.lastMessage = "";
      return "done";
    }
    this.lastFailure = message;
    this.lastFailureStops = this.session.lastFailureStops();
    if (message !== this.lastMessage) this.show(message);
    return "failed";
  }

  forget() {
    this.lastMessage = "";
  }

  show(message) {
    if (boxIsOpen()) return;
    this.lastMessage = message;
    showError(this.boxText(message));
  }
}
