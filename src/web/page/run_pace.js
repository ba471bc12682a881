// How often the page asks for a step. The pace changes nothing but when the
// steps come: the same steps run in the same order at any pace.

// From the fastest to the slowest; 0: as fast as they run.
export const Paces = [
  ["Full speed", 0],
  ["200 steps per second", 200],
  ["60 steps per second", 60],
  ["20 steps per second", 20],
  ["5 steps per second", 5],
];
// The crystal grows over a few seconds before the user's eyes; full speed
// is a key away.
export const StartPace = 2;

// At full speed the steps run for this long before the page draws.
const FullSpeedSlice = 15;

// The run's timer: calls step() at the pace, and draw() after each batch of
// steps. step() returns false when the run must not go on at once (a
// waiting or failing step).
export class RunPace {
  constructor(step, draw) {
    this.step = step;
    this.draw = draw;
    this.pace = StartPace;
    this.active = false;
    this.timer = null;
    this.nextDue = 0;
  }

  get running() {
    return this.active;
  }

  start() {
    if (this.active) return;
    this.active = true;
    this.nextDue = performance.now();
    this.arm(0);
  }

  stop() {
    this.active = false;
    clearTimeout(this.timer);
    this.timer = null;
  }

  set(pace) {
    this.pace = Math.max(0, Math.min(Paces.length - 1, pace));
    this.nextDue = performance.now();
    if (this.active) {
      clearTimeout(this.timer);
      this.arm(0);
    }
  }

  arm(delay) {
    this.timer = setTimeout(() => this.tick(), delay);
  }

  tick() {
    this.timer = null;
    if (!this.active) return;
    const rate = Paces[this.pace][1];
    if (rate === 0) {
      const end = performance.now() + FullSpeedSlice;
      while (this.active && this.step() && performance.now() < end);
      this.draw();
      if (this.active) this.arm(0);
      return;
    }
    // One step per event, re-armed for the time left to the next step's due
    // time, so that the time a step takes does not slow the pace.
    this.step();
    this.draw();
    if (!this.active) return;
    const now = performance.now();
    this.nextDue = Math.max(this.nextDue + 1000 / rate, now - 1000 / rate);
    this.arm(Math.max(0, this.nextDue - now));
  }
}
