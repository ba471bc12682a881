// The page is the window: the session behind the form's components, the
// same handlers reading the fields at the same moments, the same messages.
import { drawChart } from "./chart.js";
import { askText, boxIsOpen, showError } from "./dialog.js";
import { ErrorReporter } from "./error_reporter.js";
import { FieldMarks } from "./field_marks.js";
import { download, downloadCanvas, downloadText, offeredName } from "./files.js";
import { GifMovie } from "./gif_movie.js";
import { buildForm, fitToPage } from "./layout.js";
import { RunPace } from "./run_pace.js";

const StatusInterval = 100; // milliseconds between looks at the run

const Module = await QuarnelModule();

// The browser's decimal symbol stands for the regional settings'.
function browserDecimalSymbol() {
  const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal");
  return part ? part.value : ".";
}

const boxes = Module.checkBoxTable();
// A link holds a run as quarnel-batch's options do.
const address = Module.readLink(location.search, browserDecimalSymbol());
const run = address.error ? Module.readLink("", browserDecimalSymbol()) : address;
const decimalSymbol = run.decimalSymbol;
const Paces = Module.paces();
const fields = Module.fieldTable(decimalSymbol);
const stepFields = Module.stepFields();
const boxText = (message) => Module.boxText(message);

const stage = document.getElementById("Stage");
const ui = buildForm(document.getElementById("Form1"), Module.formLayout(), fields, boxes);
fitToPage(stage);
const edits = fields.map((info) => ui.get(info.name));
const checks = boxes.map((info) => ui.get(info.name).querySelector("input"));
const lblSteps = ui.get("lbl_Steps");
const image = document.getElementById("LatticeImage");
const chart = ui.get("Chart1");
const statusLine = ui.get("StatusLine");
const paceBox = ui.get("PaceBox");
const multi = fields.findIndex((info) => info.name === "E_multi");
const justTheField = boxes.findIndex((info) => info.name === "Cb_Field");

run.texts.forEach((text, field) => {
  if (text !== null) edits[field].value = text;
});
run.checked.forEach((checked, box) => {
  checks[box].checked = checked;
});

const session = new Module.Session(decimalSymbol, run.columns, run.rows, run.seed);
edits.forEach((edit, field) => session.setText(field, edit.value));
checks.forEach((check, box) => session.setChecked(box, check.checked));

const errors = new ErrorReporter(session, boxText);
const marks = new FieldMarks(session, edits, fields, stepFields, lblSteps, boxText);
const status = { heldBy: null, failure: null, cell: null };
let recolourPending = false;
let nextSeed = null;
let movie = null;
// A link's run stops at its step.
let target = run.steps;

function draw() {
  const pixels = session.picture();
  if (pixels) {
    if (image.width !== session.pictureWidth() || image.height !== session.pictureHeight()) {
      image.width = session.pictureWidth();
      image.height = session.pictureHeight();
    }
    const data = new ImageData(new Uint8ClampedArray(pixels), image.width, image.height);
    image.getContext("2d").putImageData(data, 0, 0);
  }
  drawChart(chart, session);
}

function updateStatus() {
  const text = session.status({ ...status, running: pace.running, pace: pace.pace, recording: movie !== null });
  if (statusLine.textContent !== text) statusLine.textContent = text;
}

// One event of the timer; false when the run cannot go on at once.
function timerStep() {
  const held = marks.stepMustWait();
  if (held !== (status.heldBy !== null)) {
    status.heldBy = held ? marks.holding : null;
    updateStatus();
  }
  if (held) return false;
  const outcome = errors.runStep(() => session.step());
  if (outcome === "notRun") return false;
  const failed = outcome === "failed";
  marks.stepDone(failed, boxText(errors.lastFailure));
  if (!failed && session.latticeExists()) {
    lblSteps.textContent = String(session.stepCount());
    recordFrame();
  }
  // An arithmetic failure comes back at every step until something
  // changes: the run stops, as the start / stop button would stop it.
  if (failed && errors.lastFailureStops) {
    pace.stop();
    target = null;
    status.failure = [errors.lastFailure, session.stepCount() + 1];
    updateStatus();
  }
  if (!failed && target !== null && session.stepCount() >= target) {
    pace.stop();
    pace.set(Module.startPace());
    paceBox.value = String(pace.pace);
    target = null;
    updateStatus();
    return false;
  }
  return !failed;
}

const pace = new RunPace(new Module.PaceClock(), timerStep, draw);

for (const [index, { caption }] of Paces.entries()) paceBox.add(new Option(caption, String(index)));
paceBox.value = String(pace.pace);
paceBox.addEventListener("change", () => setPace(Number(paceBox.value)));

function setPace(index) {
  pace.set(index);
  paceBox.value = String(pace.pace);
  updateStatus();
}

// --- The window's handlers --------------------------------------------------

function startStop() {
  status.failure = null;
  errors.forget();
  target = null;
  if (pace.running) pace.stop();
  else pace.start();
  updateStatus();
}

function newSetup() {
  errors.forget();
  target = null;
  errors.run(() => session.newSetup(nextSeed ?? ""));
  nextSeed = null;
  // The new lattice and its step count belong together, even while the run
  // is stopped.
  if (session.latticeExists()) lblSteps.textContent = String(session.stepCount());
  recordFrame();
  status.failure = null;
  draw();
  updateStatus();
}

function recolourEdited() {
  errors.run(() => session.recolour());
  draw();
}

function fieldLeft(field) {
  marks.left(field);
  if (field === multi && recolourPending) {
    recolourPending = false;
    recolourEdited();
  }
}

edits.forEach((edit, field) => {
  edit.addEventListener("input", () => {
    session.setText(field, edit.value);
    errors.forget();
    marks.edited(field);
    // A text that converts is used at once; one on its way to a number
    // ("-" of "-1") waits until the user leaves the field.
    if (field === multi) {
      recolourPending = !marks.check(multi);
      if (!recolourPending) recolourEdited();
    }
  });
  edit.addEventListener("blur", () => fieldLeft(field));
  edit.addEventListener("keydown", (event) => {
    if (event.key === "Enter") fieldLeft(field);
  });
});

checks.forEach((check, box) => {
  check.addEventListener("change", () => {
    session.setChecked(box, check.checked);
    errors.forget();
    if (box === justTheField) recolourEdited();
  });
});

ui.get("B_stop").addEventListener("click", startStop);
ui.get("B_setup").addEventListener("click", newSetup);

image.addEventListener("mousemove", (event) => {
  status.cell = [Math.floor(event.offsetX / 4), Math.floor(event.offsetY / 4)];
  updateStatus();
});
image.addEventListener("mouseleave", () => {
  status.cell = null;
  updateStatus();
});

// --- Beyond the buttons: step, seed, files, link ------------------------------

function step() {
  if (pace.running) return;
  errors.forget();
  timerStep();
  draw();
  updateStatus();
}

async function newSetupWithSeed() {
  const text = await askText(Module.seedPrompt(), session.setupSeed());
  if (text === null) return;
  const read = Module.readSeed(text);
  if (read.error) {
    await showError(boxText(read.error));
    return;
  }
  nextSeed = read.seed;
  newSetup();
}

const stepName = (suffix) => offeredName("step", session.stepCount(), suffix);

function currentLink() {
  const base = location.protocol === "file:" ? location.href.split("?")[0] : `${location.origin}${location.pathname}`;
  return `${base}?${session.link()}`;
}

async function copyLink() {
  const link = currentLink();
  try {
    await navigator.clipboard.writeText(link);
    document.getElementById("ToolNote").textContent = "Link copied.";
  } catch {
    // Without the clipboard (a page opened from disk): the link to copy by hand.
    await askText("The link of this setup:", link);
  }
}

function copyPicture() {
  const note = document.getElementById("ToolNote");
  image.toBlob(async (blob) => {
    try {
      await navigator.clipboard.write([new ClipboardItem({ "image/png": blob })]);
      note.textContent = "Picture copied.";
    } catch {
      note.textContent = "The browser does not let the page copy pictures here.";
    }
  }, "image/png");
}

// The picture every so many steps, as the window's movie takes it.
function recordFrame() {
  const pixels = session.picture();
  if (movie && pixels && session.stepCount() % movie.every === 0) movie.add(pixels);
}

async function toggleRecording() {
  const button = document.getElementById("RecordMovie");
  if (movie) {
    const finished = movie;
    movie = null;
    button.textContent = "Record GIF";
    updateStatus();
    if (finished.frames === 0) {
      errors.show(`No movie written: no step of the recording was a multiple of ${finished.every}`);
    } else {
      download(finished.finish(), finished.name);
    }
    return;
  }
  if (!session.latticeExists()) return;
  const text = await askText("A frame every how many steps (quarnel-batch --every):", "5");
  if (text === null) return;
  const every = Number(text.trim());
  if (!/^[0-9]+$/.test(text.trim()) || every < 1 || every > 2147483647) {
    await showError(`'${text.trim()}' is not a count of steps from 1.`);
    return;
  }
  movie = new GifMovie(session.pictureWidth(), session.pictureHeight(), every);
  movie.name = offeredName("seed", session.setupSeed(), "gif");
  button.textContent = "Stop recording";
  recordFrame();
  updateStatus();
}

const commands = {
  StepButton: step,
  SeedButton: newSetupWithSeed,
  SavePicture: () => downloadCanvas(image, stepName("png")),
  SaveChart: () => downloadCanvas(chart, stepName("png")),
  ExportData: () => downloadText(session.csv(), stepName("csv"), "text/csv"),
  SaveDump: () => downloadText(session.dump(), stepName("txt"), "text/plain"),
  CopyLink: copyLink,
  RecordMovie: toggleRecording,
};
for (const [id, command] of Object.entries(commands)) document.getElementById(id).addEventListener("click", command);

// The desktop's keys, where the browser leaves them to the page; Ctrl+N
// and Ctrl+Shift+N belong to the browser, Alt takes their place.
document.addEventListener("keydown", (event) => {
  if (boxIsOpen()) return;
  const key = event.key.toLowerCase();
  const ctrl = event.ctrlKey || event.metaKey;
  let command = null;
  if (event.key === "F5") command = () => ui.get("B_stop").click();
  else if (event.key === "F10") command = step;
  else if ((ctrl || event.altKey) && key === "n" && !event.shiftKey) command = () => ui.get("B_setup").click();
  else if ((ctrl || event.altKey) && key === "n" && event.shiftKey) command = newSetupWithSeed;
  else if (ctrl && (key === "+" || key === "=")) command = () => setPace(Module.fasterPace(pace.pace));
  else if (ctrl && key === "-") command = () => setPace(Module.slowerPace(pace.pace));
  else if (ctrl && key === "s") command = event.shiftKey ? commands.SaveChart : commands.SavePicture;
  else if (ctrl && key === "e") command = commands.ExportData;
  else if (ctrl && key === "d") command = commands.SaveDump;
  else if (event.altKey && key === "r") command = toggleRecording;
  // In a field Ctrl+C copies its text, as everywhere in the browser.
  else if (ctrl && key === "c" && !(event.target instanceof HTMLInputElement && event.target.type === "text")) {
    command = copyPicture;
  }
  if (command === null) return;
  event.preventDefault();
  command();
});

// --- Start: the window's creation, then the timer ------------------------------

errors.run(() => session.setUp());
draw();
if (address.error) errors.show(address.error);
if (target === null) {
  pace.start();
} else if (session.stepCount() < target) {
  setPace(0);
  pace.start();
} else {
  target = null;
}
updateStatus();
setInterval(updateStatus, StatusInterval);

// For scripts that drive the page (its test, a teacher's bookmarklet).
window.quarnel = {
  csv: () => session.csv(),
  dump: () => session.dump(),
  stepCount: () => session.stepCount(),
  running: () => pace.running,
  link: currentLink,
  recording: () => movie !== null,
  setPace,
};
