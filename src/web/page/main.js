// The page is the window: the session behind the form's components, the
// same rules for the user's edits, clicks and the timer's steps, the same
// messages, all from the front layer in WebAssembly. This file binds the
// elements to it, draws, and does what is the browser's own (downloads,
// the clipboard, keys).
import { drawChart, imageData } from "./chart.js";
import { askText, boxIsOpen, setBoxListener, showError, showMessage } from "./dialog.js";
import { downloadCanvas, downloadData } from "./files.js";
import { buildForm, fitToPage } from "./layout.js";
import { MeasuresView } from "./measures.js";
import { PresetGallery } from "./presets.js";
import { SharePanel } from "./share.js";
import { RunPace } from "./run_pace.js";
import { StepWorker } from "./step_worker.js";

const Module = await QuarnelModule();

// The browser's decimal symbol stands for the regional settings'.
function browserDecimalSymbol() {
  const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal");
  return part ? part.value : ".";
}

const boxes = Module.checkBoxTable();
// A link holds a run as quarnel-batch's options do.
const address = Module.readLink(location.search, browserDecimalSymbol());
// A run the page cannot set up (a lattice beyond its memory) is refused
// before anything is allocated; the page then shows the window's run.
const refusal = address.error ?? Module.setupRefusal(address.columns, address.rows, address.decimalSymbol);
const run = refusal ? Module.readLink("", browserDecimalSymbol()) : address;
const decimalSymbol = run.decimalSymbol;
const Paces = Module.paces();
const fields = Module.fieldTable(decimalSymbol);
const chartLook = Module.chartLook();

const stage = document.getElementById("Stage");
// Embedded in another page: the lattice, the chart, start / stop and the
// step counter, scaled to the frame.
document.body.classList.toggle("embed", run.embed === true);
document.documentElement.style.setProperty("--mark", Module.markColour());
const ui = buildForm(document.getElementById("Form1"), Module.formLayout(), fields, boxes);
fitToPage(stage, run.embed === true);
const edits = fields.map((info) => ui.get(info.name));
const checks = boxes.map((info) => ui.get(info.name).querySelector("input"));
const lblSteps = ui.get("lbl_Steps");
const image = document.getElementById("LatticeImage");
const chart = ui.get("Chart1");
const statusLine = ui.get("StatusLine");
const paceBox = ui.get("PaceBox");

run.texts.forEach((text, field) => {
  if (text !== null) edits[field].value = text;
});
run.checked.forEach((checked, box) => {
  checks[box].checked = checked;
});
// A teacher's task: what the link locks cannot be changed, and looks so.
const lockNote = document.getElementById("LockNote");
lockNote.textContent = run.lockNote;
lockNote.hidden = run.lockNote === "";
run.lockedFields.forEach((locked, field) => {
  if (!locked) return;
  edits[field].readOnly = true;
  edits[field].classList.add("locked");
  edits[field].title = run.lockNote;
});
run.lockedBoxes.forEach((locked, box) => {
  if (!locked) return;
  checks[box].disabled = true;
  checks[box].parentElement.classList.add("locked");
  checks[box].parentElement.title = run.lockNote;
});

// A mark: red, the message as the element's title, its own title kept
// aside until the mark goes.
function showMark(element, message) {
  if (message) {
    if (!element.classList.contains("marked")) {
      element.dataset.savedTitle = element.title;
      element.classList.add("marked");
    }
    element.title = message;
  } else if (element.classList.contains("marked")) {
    element.classList.remove("marked");
    element.title = element.dataset.savedTitle ?? "";
    delete element.dataset.savedTitle;
  }
}

const session = new Module.Session(decimalSymbol, run.columns, run.rows, run.seed, {
  showBox: (text) => showError(text),
  mark: (field, message) => showMark(field >= 0 ? edits[field] : lblSteps, message),
});
// No step runs while a box or dialog of the page is open.
setBoxListener((open) => (open ? session.boxOpened() : session.boxClosed()));
edits.forEach((edit, field) => session.setText(field, edit.value));
checks.forEach((check, box) => session.setChecked(box, check.checked));
if (!refusal) {
  session.lock(location.search);
  session.until(location.search);
}

const status = { pointer: null, note: "", longStep: null };
let nextSeed = null;

// The whole lattice in its panel, as large as it fits (the front layer's
// rule), again when the panel or the screen's pixels change.
function fitPicture() {
  const panel = image.parentElement;
  const fit = Module.fitPicture(image.width, image.height, panel.clientWidth, panel.clientHeight, devicePixelRatio);
  image.style.width = `${fit.width}px`;
  image.style.height = `${fit.height}px`;
  image.classList.toggle("smooth", fit.smooth);
}
new ResizeObserver(fitPicture).observe(image.parentElement);
addEventListener("resize", fitPicture);

// The chart is drawn again only when the run changed it.
let chartDrawn = null;
function draw() {
  const pixels = session.picture();
  if (pixels) {
    if (image.width !== session.pictureWidth() || image.height !== session.pictureHeight()) {
      image.width = session.pictureWidth();
      image.height = session.pictureHeight();
      fitPicture();
    }
    image.getContext("2d").putImageData(imageData(pixels, image.width, image.height), 0, 0);
  }
  if (chartDrawn !== session.chartChanges()) {
    drawChart(chart, session, chartLook);
    chartDrawn = session.chartChanges();
  }
}
// A font that came late changes the chart's labels.
document.fonts.addEventListener("loadingdone", () => {
  chartDrawn = null;
  draw();
});

// A note on the status line for a moment.
let noteTimer = null;
function showNote(note) {
  status.note = note;
  clearTimeout(noteTimer);
  noteTimer = setTimeout(() => {
    status.note = "";
    updateStatus();
  }, Module.noteMilliseconds);
  updateStatus();
}

// The status line's texts measured in its own font, so that a cut one
// never runs under the pace box.
const statusMeasure = document.createElement("canvas").getContext("2d");
const statusSpoken = document.getElementById("StatusSpoken");

function updateStatus() {
  statusMeasure.font = getComputedStyle(statusLine).font;
  const { text, full, head } = session.status({
    ...status, running: pace.running, pace: pace.pace, recording: session.recording(),
    width: statusLine.clientWidth, measure: (part) => Math.ceil(statusMeasure.measureText(part).width),
  });
  if (statusLine.textContent !== text) statusLine.textContent = text;
  statusLine.title = text === full ? "" : full;
  // A screen reader hears what the run does when that changes, not every
  // count of solid cells.
  if (statusSpoken.textContent !== head) statusSpoken.textContent = head;
}

// The worker takes the steps; this page's session takes them over. Where
// the browser gives the page shared memory and cores to spare beside its
// own thread and the display's, the worker steps on two threads.
const StepThreads = 2;
const threadedSteps = crossOriginIsolated && navigator.hardwareConcurrency >= StepThreads + 2;
function workerScript() {
  const text = (id) => document.getElementById(id).textContent;
  if (!threadedSteps) return text("SessionScript") + text("WorkerScript");
  const url = (id) => URL.createObjectURL(new Blob([text(id)], { type: "text/javascript" }));
  const threads = { count: StepThreads, module: url("ThreadsScript"), helper: url("ThreadsHelperScript") };
  return `${text("ThreadsScript")}\nconst ReplicaThreads = ${JSON.stringify(threads)};\n${text("WorkerScript")}`;
}
const steps = new StepWorker(
  workerScript(),
  session,
  () => pace.resume(),
  (progress) => {
    status.longStep = progress;
    updateStatus();
  },
);

// One event of the timer: "go", "wait" (the worker takes the step) or
// "halt" (the run cannot go on at once).
function timerStep() {
  const taken = steps.take();
  const { tick, statusChanged, reached, pace: paceBack } = session.timerStep(
    () => {
      steps.drop();
      pace.stop();
      updateStatus();
    },
    taken,
    () => steps.request(pace.running),
  );
  if (tick === "pending") return "wait";
  if (tick === "done" || tick === "stopped") steps.adopted();
  if (tick === "done") {
    lblSteps.textContent = String(session.stepCount());
    recordFrame();
  }
  // A link's run stops at its step.
  if (reached) pace.stop();
  if (paceBack !== null) setPace(paceBack);
  else if (statusChanged) updateStatus();
  return tick === "done" ? "go" : "halt";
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

// Stopping takes a step under way back.
function startStop() {
  const paceBack = session.startStopClicked();
  if (paceBack !== null) setPace(paceBack);
  if (pace.running || steps.busy) {
    pace.stop();
    steps.drop();
  } else {
    pace.start();
  }
  updateStatus();
}

// What the front layer's rule of a new setup shows, in its order.
const newSetupView = {
  setPace,
  showStepCount: (step) => {
    lblSteps.textContent = String(step);
  },
  recordFrame,
  draw,
  showStatus: updateStatus,
};

function newSetup() {
  session.newSetup(nextSeed ?? "", newSetupView);
  steps.settle();
  nextSeed = null;
}

function recolour() {
  session.recolour();
  draw();
}

// A step asked for before a change of the run is taken again after it.
edits.forEach((edit, field) => {
  edit.addEventListener("input", () => {
    if (session.edited(field, edit.value)) recolour();
    steps.settle();
  });
  const left = () => {
    if (session.left(field)) recolour();
    steps.settle();
  };
  edit.addEventListener("blur", left);
  edit.addEventListener("keydown", (event) => {
    if (event.key === "Enter") left();
  });
});

checks.forEach((check, box) => {
  check.addEventListener("change", () => {
    if (session.clicked(box, check.checked)) recolour();
    steps.settle();
  });
});

ui.get("B_stop").addEventListener("click", startStop);
ui.get("B_setup").addEventListener("click", newSetup);

image.addEventListener("mousemove", (event) => {
  // In the picture's pixels, however large the page shows it.
  const scale = image.width / image.clientWidth;
  status.pointer = [Math.floor(event.offsetX * scale), Math.floor(event.offsetY * scale)];
  updateStatus();
});
image.addEventListener("mouseleave", () => {
  status.pointer = null;
  updateStatus();
});

// --- Beyond the buttons: step, seed, files, link ------------------------------

function step() {
  pace.stepOnce();
  updateStatus();
}

async function newSetupWithSeed() {
  const text = await askText(Module.seedPrompt(), session.setupSeed());
  if (text === null) return;
  const seed = session.readSeed(text);
  if (!seed) return;
  nextSeed = seed;
  newSetup();
}


function currentLink() {
  const base = location.protocol === "file:" ? location.href.split("?")[0] : `${location.origin}${location.pathname}`;
  return `${base}?${session.link()}`;
}

async function copyLink() {
  const link = currentLink();
  const note = session.linkNote();
  try {
    await navigator.clipboard.writeText(link);
    document.getElementById("ToolNote").textContent = `Link copied. ${note}`.trim();
  } catch {
    // Without the clipboard (a page opened from disk): the link to copy by hand.
    await askText(`The link of this setup: ${note}`.trim(), link);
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

// The set-up or step just shown, to the movie being recorded (the session
// takes the frames it is due).
function recordFrame() {
  session.recordFrame();
}

async function toggleRecording() {
  const button = document.getElementById("RecordMovie");
  if (session.recording()) {
    const movie = session.stopRecording();
    button.textContent = button.dataset.caption;
    updateStatus();
    if (movie) {
      downloadData(movie.bytes, movie.name, "image/gif");
      showNote(movie.note);
    }
    return;
  }
  if (!session.latticeExists()) return;
  const text = await askText(Module.everyPrompt(), String(Module.defaultEvery));
  if (text === null || !session.startRecording(text)) return;
  button.textContent = Module.stopRecordingText();
  updateStatus();
}

// What each command of the session's table does on the page.
const commands = {
  StartStop: () => ui.get("B_stop").click(),
  StepButton: step,
  NewSetup: () => ui.get("B_setup").click(),
  SeedButton: newSetupWithSeed,
  Faster: () => setPace(Module.fasterPace(pace.pace)),
  Slower: () => setPace(Module.slowerPace(pace.pace)),
  SavePicture: () => downloadData(session.picturePng(), session.offeredName("SavePicture", "png"), "image/png"),
  SaveChart: () => downloadCanvas(chart, session.offeredName("SaveChart", "png"), (png) => session.withRun(png)),
  ExportData: () => downloadData(session.csv(), session.offeredName("ExportData", "csv"), "text/csv"),
  CopyPicture: copyPicture,
  SaveDump: () => downloadData(session.dump(), session.offeredName("SaveDump", "txt"), "text/plain"),
  RecordMovie: toggleRecording,
  CopyLink: copyLink,
  Measures: () => measures.toggle(),
  Presets: () => gallery.toggle(),
  Share: () => share.toggle(currentLink(), session.linkNote(), Module.embedSnippet(currentLink())),
  About: () => showMessage(Module.aboutText()),
};
const measures = new MeasuresView(session, Module.measureNames(), chartLook, Module.measuresMilliseconds);
document.getElementById("Tools").after(measures.panel);
const gallery = new PresetGallery(Module.presetTable(),
                                  JSON.parse(document.getElementById("PresetPictures")?.textContent ?? "{}"),
                                  carryPace, (query) => session.lockedLink(query));
document.getElementById("Tools").after(gallery.panel);
const share = new SharePanel();
document.getElementById("Tools").after(share.panel);
const keys = new Map();
const note = document.getElementById("ToolNote");
// The buttons in groups named and ordered as the window's menu bar.
const toolGroups = new Map();
for (const title of Module.menuTitles()) {
  const group = document.createElement("span");
  group.className = "toolGroup";
  group.id = `Tools${title}`;
  group.setAttribute("role", "group");
  group.setAttribute("aria-label", title);
  const heading = document.createElement("span");
  heading.className = "toolGroupTitle";
  heading.textContent = title;
  group.append(heading);
  note.before(group);
  toolGroups.set(title, group);
}
for (const { name, buttonText, keys: commandKeys, menu } of Module.commandTable()) {
  for (const key of commandKeys) keys.set(key, name);
  if (!buttonText) continue;
  const button = document.createElement("button");
  button.id = name;
  button.textContent = buttonText;
  button.dataset.caption = buttonText;
  if (commandKeys.length) button.title = commandKeys.join(", ");
  button.addEventListener("click", commands[name]);
  toolGroups.get(menu).append(button);
}
for (const group of toolGroups.values()) {
  if (group.childElementCount === 1) group.remove();
}

// The keys of "+" and "-" by their place, as a Mac's Option changes them.
const PlaceKeys = { Equal: "=", Minus: "-", NumpadAdd: "+", NumpadSubtract: "-" };

// A key as the table writes it: "Ctrl+Shift+S"; letters (and with Alt the
// keys of + and -) by their place on the keyboard, so that Alt+N is not the
// character a Mac's Option+N types.
function keyName(event) {
  const letter = /^Key([A-Z])$/.exec(event.code);
  let key = letter ? letter[1] : event.key;
  if (!letter && event.altKey && event.code in PlaceKeys) {
    key = event.code === "Equal" && event.shiftKey ? "+" : PlaceKeys[event.code];
  }
  const parts = [];
  if (event.ctrlKey || event.metaKey) parts.push("Ctrl");
  if (event.altKey) parts.push("Alt");
  // "+" takes Shift on many keyboards.
  if (event.shiftKey && key !== "+") parts.push("Shift");
  return [...parts, key].join("+");
}

// The desktop's keys, where the browser leaves them to the page; the
// browser's own (Ctrl+N) are taken with Alt instead.
document.addEventListener("keydown", (event) => {
  if (boxIsOpen()) return;
  const name = keys.get(keyName(event));
  if (name === undefined) return;
  // In a field, or with text selected (the status line's), Ctrl+C copies
  // the text, as everywhere in the browser.
  const inField = event.target instanceof HTMLInputElement && event.target.type === "text";
  if (name === "CopyPicture" && (inField || getSelection().toString() !== "")) return;
  event.preventDefault();
  commands[name]();
});

// A run the page opens in place of its own (a dropped picture, a preset of
// the gallery) goes to its step and stops at the pace the user had, as the
// window's Open… does: the page that follows takes the pace over.
const PaceKey = "quarnel-pace";
function carryPace() {
  try {
    sessionStorage.setItem(PaceKey, String(pace.pace));
  } catch {
    // Without storage (a sandboxed frame) it goes at the start pace.
  }
}
function takeCarriedPace() {
  try {
    const carried = sessionStorage.getItem(PaceKey);
    sessionStorage.removeItem(PaceKey);
    return carried === null ? null : Number(carried);
  } catch {
    return null;
  }
}

// --- Start: the window's creation, then the timer ------------------------------

const setUp = session.setUp();
draw();
if (refusal) session.report(refusal);
const carriedPace = takeCarriedPace();
if (carriedPace !== null) setPace(carriedPace);
// A run whose set-up failed stays stopped; the status line says why.
if (setUp && run.steps === null) {
  pace.start();
} else if (setUp) {
  // A link's run goes to its step at full speed, then stops at this pace.
  const fast = session.runToStep(run.steps, pace.pace);
  if (fast !== null) {
    setPace(fast);
    pace.start();
  }
}
updateStatus();
setInterval(updateStatus, Module.statusMilliseconds);

// A recording would be lost with the page: the browser asks first.
window.addEventListener("beforeunload", (event) => {
  if (!session.recording()) return;
  event.preventDefault();
  event.returnValue = "";
});

// A picture the program saved, dropped on the page, opens its run: the
// page follows the run's link, which repeats it to the picture's step.
document.addEventListener("dragover", (event) => {
  if (event.dataTransfer.types.includes("Files")) event.preventDefault();
});
document.addEventListener("drop", async (event) => {
  const file = event.dataTransfer.files[0];
  if (!file) return;
  event.preventDefault();
  if (file.size > Module.maxPictureBytes) {
    showError(Module.pictureTooLarge(file.name, file.size));
    return;
  }
  const run = Module.readDroppedPicture(new Uint8Array(await file.arrayBuffer()), file.name);
  if (run.error) {
    showError(run.error);
  } else {
    carryPace();
    location.search = `?${session.lockedLink(run.query)}`;
  }
});

// Served, the page keeps itself for visits without a network and can be
// installed as an app; opened from disk it needs neither.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service_worker.js").catch(() => {});
}

// For scripts that drive the page (its test, a teacher's bookmarklet).
window.quarnel = {
  csv: () => session.csv(),
  dump: () => session.dump(),
  stepCount: () => session.stepCount(),
  running: () => pace.running,
  link: currentLink,
  recording: () => session.recording(),
  stepThreads: () => (threadedSteps ? StepThreads : 1),
  setPace,
};
