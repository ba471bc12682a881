// The page's timer. The paces and when each step is due come from the
// model's pace clock, as for the window; what is the browser's own is how
// full speed goes: a page has no 1 ms timer, so the steps run for a slice
// of time, then the page draws and lets the browser have its events.

// At full speed the steps run for this long before the page draws; a paced
// run draws no more often either, about as often as a display refreshes, so
// that drawing does not hold a fast pace back.
const FullSpeedSlice = 15;

// step() returns false when the run must not go on at once (a waiting or
// failing step); draw() shows what the steps left.
export class RunPace {
  constructor(clock, step, draw) {
    this.clock = clock;
    this.step = step;
    this.draw = draw;
    this.active = false;
    this.timer = null;
    this.drawnAt = -Infinity;
    this.undrawn = false;
  }

  get running() {
    return this.active;
  }

  get pace() {
    return this.clock.pace();
  }

  start() {
    if (this.active) return;
    this.active = true;
    this.set(this.pace);
  }

  stop() {
    this.active = false;
    clearTimeout(this.timer);
    this.timer = null;
    if (this.undrawn) this.show();
  }

  show() {
    this.draw();
    this.drawnAt = performance.now();
    this.undrawn = false;
  }

  // The first step comes a period after the pace is set, as the window's
  // timer does.
  set(pace) {
    this.clock.set(pace, performance.now());
    if (this.undrawn) this.show();
    if (!this.active) return;
    clearTimeout(this.timer);
    this.arm(this.clock.period());
  }

  arm(delay) {
    this.timer = setTimeout(() => this.tick(), delay);
  }

  tick() {
    this.timer = null;
    if (!this.active) return;
    const fired = performance.now();
    if (this.clock.period() === 0) {
      const end = fired + FullSpeedSlice;
      while (this.active && this.step() && performance.now() < end);
      this.show();
      if (this.active) this.arm(0);
      return;
    }
    const wait = this.clock.wait(fired);
    const going = this.step();
    // The last step before a stop or a wait is always shown.
    if (!going || !this.active || fired - this.drawnAt >= FullSpeedSlice || wait >= FullSpeedSlice) {
      this.show();
    } else {
      this.undrawn = true;
    }
    if (this.active) this.arm(Math.max(0, wait - (performance.now() - fired)));
  }
}
