// The page's side of its worker (model_worker.js). The session stays here
// and holds the run; the worker keeps a copy of it and is sent the run's
// image whenever the copy may differ. A step that is no longer wanted (the
// run was stopped or changed meanwhile) is dropped; a worker still taking
// one after a moment is ended and another takes its place, since nothing
// reaches a worker half-way through a step.

// A dropped step may take this long (ms) before its worker is ended.
const DropGrace = 100;

export class StepWorker {
  // source: the worker's script. taken() is called when a step is in,
  // progress([done, total] or null) while a long one runs.
  constructor(source, session, taken, progress) {
    this.url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    this.session = session;
    this.taken = taken;
    this.progress = progress;
    this.worker = null;
    this.sequence = 0;
    // The step asked for, { sequence, base }, and what the worker sent back.
    this.wanted = null;
    this.result = null;
    // Steps sent that the worker has not answered yet.
    this.unanswered = 0;
    // The session's state the worker's copy holds; null: unknown.
    this.copyHolds = null;
    this.endTimer = null;
  }

  // A step is asked for and not in yet.
  get busy() {
    return this.wanted !== null && this.result === null;
  }

  // Asks for the step after the session's run as it stands.
  request() {
    this.wanted = { sequence: ++this.sequence, base: this.session.state() };
    this.result = null;
    this.send();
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

  // The step asked for is no longer wanted when the run stopped, or when it
  // changed since the step was asked for.
  drop() {
    if (this.wanted === null) return;
    this.wanted = null;
    this.result = null;
    this.progress(null);
    if (this.unanswered > 0 && this.endTimer === null) {
      this.endTimer = setTimeout(() => this.endIfBusy(), DropGrace);
    }
  }

  settle() {
    if (this.wanted !== null && this.wanted.base !== this.session.state()) this.drop();
  }

  send() {
    if (this.worker === null) this.start();
    const { sequence, base } = this.wanted;
    const image = this.copyHolds === base ? null : this.session.image();
    // Until the answer, the copy holds a state the session may never have.
    this.copyHolds = null;
    this.unanswered += 1;
    this.worker.postMessage({ sequence, image }, image ? [image.buffer] : []);
  }

  start() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = ({ data }) => this.answer(data);
  }

  answer(data) {
    if (data.progress) {
      if (this.wanted !== null) this.progress(data.progress);
      return;
    }
    this.unanswered -= 1;
    if (this.wanted === null || data.sequence !== this.wanted.sequence) return;
    this.result = { base: this.wanted.base, image: data.image, failure: data.failure };
    this.progress(null);
    this.taken();
  }

  // A dropped step still under way after its grace: its worker goes, and
  // a step asked for since goes to a new one.
  endIfBusy() {
    this.endTimer = null;
    const stillDropped = this.wanted === null ? this.unanswered > 0 : this.unanswered > 1;
    if (!stillDropped) return;
    this.worker.terminate();
    this.worker = null;
    this.unanswered = 0;
    this.copyHolds = null;
    if (this.wanted !== null && this.result === null) this.send();
  }
}
