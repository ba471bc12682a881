// The page's timer. The paces and when each step is due come from the
// model's pace clock, as for the window. The steps themselves are the
// worker's: when one is due the timer asks for it, and goes on when it is
// in; at full speed the next is asked for at once. What the steps left is
// drawn once per frame of the display at most.

// step() says how the run goes on: "go" (a step is in, the next may come),
// "wait" (a step is being taken: resume() follows when it is in) or "halt"
// (none may run now: a field being typed holds the run, or it failed);
// draw() shows the run.
export class RunPace {
  constructor(clock, step, draw) {
    this.clock = clock;
    this.step = step;
    this.draw = draw;
    this.active = false;
    // Steps of a stopped run still to take (the "step" command), one at a
    // time, as a window takes the clicks that came while it was busy.
    this.singles = 0;
    this.waiting = false;
    this.timer = null;
    this.frame = null;
    // When the step under way was due.
    this.dueAt = 0;
  }

  get running() {
    return this.active && this.singles === 0;
  }

  get pace() {
    return this.clock.pace();
  }

  start() {
    if (this.running) return;
    const stepping = this.active;
    this.active = true;
    this.singles = 0;
    if (!stepping) this.set(this.pace);
  }

  stop() {
    this.active = false;
    this.singles = 0;
    this.waiting = false;
    clearTimeout(this.timer);
    this.timer = null;
  }

  // One step while the run is stopped.
  stepOnce() {
    if (this.running) return;
    this.singles += 1;
    if (this.active) return;
    this.active = true;
    this.due();
  }

  // The first step comes a period after the pace is set, as the window's
  // timer does.
  set(pace) {
    this.clock.set(pace, performance.now());
    if (!this.running) return;
    clearTimeout(this.timer);
    this.timer = null;
    if (!this.waiting) this.arm(this.clock.period());
  }

  // The step asked for is in.
  resume() {
    if (!this.waiting) return;
    this.waiting = false;
    this.due(this.dueAt);
  }

  // Something changed that the page shows: drawn with the next frame.
  changed() {
    if (this.frame !== null) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = null;
      this.draw();
    });
  }

  arm(delay) {
    this.timer = setTimeout(() => {
      this.timer = null;
      this.due();
    }, delay);
  }

  due(dueAt = performance.now()) {
    if (!this.active) return;
    this.dueAt = dueAt;
    const outcome = this.step();
    if (outcome === "wait") {
      this.waiting = true;
      return;
    }
    if (outcome === "go") this.changed();
    if (this.singles > 0) {
      this.singles -= 1;
      if (this.singles === 0 || outcome !== "go") this.stop();
      else this.due();
      return;
    }
    if (!this.active) return;
    const wait = this.clock.wait(dueAt) - (performance.now() - dueAt);
    // At full speed the next step is asked for at once: a timer of 0 ms
    // would wait 4 ms in a busy page.
    if (outcome === "go" && wait <= 0) this.due();
    else this.arm(Math.max(0, wait));
  }
}
