// The page's side of its worker (model_worker.js). The session stays here
// and holds the run; the worker keeps a copy of it and is sent the run's
// image whenever the copy may differ. A step that is no longer wanted (the
// run was stopped or changed meanwhile) is dropped; a worker still busy
// with nothing wanted after a moment is ended and another takes its place,
// since nothing reaches a worker half-way through a step.

// A dropped step may take this long (ms) before its worker is ended.
const DropGrace = 100;

export class StepWorker {
  // source: the worker's script. goOn() is called when the timer waiting
  // for a step may go on: the step is in, or a change of the run dropped
  // it and it is to be asked for again. progress([done, total] or null)
  // while a long one runs.
  constructor(source, session, goOn, progress) {
    this.url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    this.session = session;
    this.goOn = goOn;
    this.progress = progress;
    this.worker = null;
    this.sequence = 0;
    // The step asked for, { sequence, base, fromCopy }, and what came back.
    this.wanted = null;
    this.result = null;
    // Steps sent that the worker has not answered yet.
    this.unanswered = 0;
    // Steps ahead the worker is taking or will take, before they are asked
    // for.
    this.aheadOwed = 0;
    // The session's state the worker's copy holds; null: unknown.
    this.copyHolds = null;
    this.endTimer = null;
  }

  // A step is asked for and not in yet.
  get busy() {
    return this.wanted !== null && this.result === null;
  }

  // Asks for the step after the session's run as it stands; ahead: the
  // step after that one will be wanted too (the run is going).
  request(ahead) {
    const base = this.session.state();
    const fromCopy = this.copyHolds === base;
    // A step taken ahead from another run would only hold this one up.
    if (!fromCopy && this.aheadOwed > 0) {
      this.wanted = null;
      this.end();
    }
    this.wanted = { sequence: ++this.sequence, base, fromCopy };
    this.result = null;
    if (this.worker === null) this.worker = this.start();
    const image = fromCopy ? null : this.session.image();
    // Until the answer, the copy holds a state the session may never have.
    this.copyHolds = null;
    this.unanswered += 1;
    if (ahead) this.aheadOwed += 1;
    this.worker.postMessage({ sequence: this.wanted.sequence, image, ahead }, image ? [image.buffer] : []);
  }

  // The step that came in, once: { base, image, failure }, or null.
  take() {
    const result = this.result;
    this.result = null;
    if (result !== null) this.wanted = null;
    return result;
  }

  // The session took the step in: the worker's copy holds its run.
  adopted() {
    this.copyHolds = this.session.state();
  }

  // The run stopped, or changed since the step was asked for: the step is
  // not wanted, nor one ahead.
  drop() {
    if (this.wanted !== null) {
      this.wanted = null;
      this.result = null;
      this.progress(null);
    }
    if (this.busyForNothing() && this.endTimer === null) {
      this.endTimer = setTimeout(() => {
        this.endTimer = null;
        if (this.busyForNothing()) this.end();
      }, DropGrace);
    }
  }

  // The run changed (an edit, a click, a new setup): a step asked for
  // before it is dropped, and the timer that waits for it goes on, asking
  // again for the run as it now stands (or holding, where a field holds it).
  settle() {
    if (this.wanted === null || this.wanted.base === this.session.state()) return;
    this.drop();
    this.goOn();
  }

  // Steps nobody waits for: answers due to dropped requests, or a step
  // ahead that no request waits on.
  busyForNothing() {
    const waitedOn = this.wanted !== null && this.result === null ? 1 : 0;
    return this.unanswered > waitedOn || (this.aheadOwed > 0 && !(waitedOn && this.wanted.fromCopy));
  }

  start() {
    const worker = new Worker(this.url);
    worker.onmessage = ({ data }) => this.answer(data);
    return worker;
  }

  // The worker goes; a step still wanted goes to a new one.
  end() {
    this.worker.terminate();
    this.worker = null;
    this.unanswered = 0;
    this.aheadOwed = 0;
    this.copyHolds = null;
    if (this.wanted !== null && this.result === null) {
      this.wanted = null;
      this.request(false);
    }
  }

  answer(data) {
    if (data.progress) {
      if (this.busy) this.progress(data.progress);
      return;
    }
    if (data.aheadDone) {
      this.aheadOwed -= 1;
      return;
    }
    this.unanswered -= 1;
    if (this.wanted === null || data.sequence !== this.wanted.sequence) return;
    this.result = { base: this.wanted.base, image: data.image, failure: data.failure };
    this.progress(null);
    this.goOn();
  }
}
