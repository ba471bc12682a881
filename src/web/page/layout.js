// The window's 26 components at their places: each element carries the
// component's name as its id. Captions and default texts of the fields and
// check boxes come from the model's tables.

// Left, top, width, height in the window's client area.
const Labels = [
  ["lbl_Steps", [670, 108, 39, 12], "lbl_Steps", false],
  ["lbl_timesteps", [613, 108, 50, 12], "Timesteps :", true],
  ["Lbl_Sphere", [464, 76, 63, 12], "E_interf", true],
  ["Lbl_statProb", [418, 52, 109, 12], "E_thresh", false],
  ["Lbl_death", [613, 52, 50, 12], "E_death", false],
  ["Label1", [451, 100, 76, 12], "E_noise", true],
  ["Label2", [299, 428, 68, 12], "E_iterate", true],
  ["Label3", [611, 76, 52, 12], "E_multi", false],
  ["Label4", [148, 428, 75, 12], "E_interEff", true],
  ["Label5", [12, 428, 75, 12], "E_diffEff", true],
];
const PanelBox = [8, 9, 404, 404];
const Buttons = [
  ["B_setup", [526, 8, 75, 25], "new Setup"],
  ["B_stop", [444, 8, 75, 25], "start / stop"],
];
const ChartBox = [416, 144, 369, 320];
const EditBoxes = {
  E_interf: [534, 72, 43, 20],
  E_thresh: [534, 48, 43, 20],
  E_death: [670, 48, 35, 20],
  E_noise: [534, 96, 43, 20],
  E_iterate: [374, 424, 35, 20],
  E_multi: [670, 72, 35, 20],
  E_interEff: [230, 424, 43, 20],
  E_diffEff: [94, 424, 35, 20],
};
const CheckBoxBoxes = {
  Cb_aging: [624, 0, 89, 17],
  Cb_rand: [624, 16, 89, 17],
  Cb_Field: [712, 72, 73, 17],
};
// The order the layout creates them in, which is also the page's order.
const CreationOrder = [
  "lbl_Steps", "lbl_timesteps", "Lbl_Sphere", "Lbl_statProb", "Lbl_death", "Label1", "Label2", "Label3",
  "Label4", "Label5", "ZeichenPanel", "B_setup", "B_stop", "Chart1", "E_interf", "E_thresh", "Cb_aging",
  "E_death", "E_noise", "E_iterate", "E_multi", "E_interEff", "E_diffEff", "Cb_rand", "Cb_Field",
];
// The stored tab order.
const TabOrder = [
  "ZeichenPanel", "B_setup", "B_stop", "E_interf", "E_thresh", "Cb_aging", "E_death", "E_noise", "E_iterate",
  "E_multi", "E_interEff", "E_diffEff", "Cb_rand", "Cb_Field",
];
// Beyond the window's own: the status line and the pace under the chart.
const StatusBox = [8, 468, 600, 14];
const PaceBoxBox = [616, 465, 169, 20];

function place(element, id, [left, top, width, height]) {
  element.id = id;
  Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
  return element;
}

// Builds the form inside `form`; fields and boxes are the model's tables.
// Returns the elements by name.
export function buildForm(form, fields, boxes) {
  const byName = new Map();
  const caption = new Map(fields.map((field) => [field.name, field.caption]));
  for (const [name, box, text, right] of Labels) {
    const label = place(document.createElement("div"), name, box);
    label.className = right ? "label right" : "label";
    label.textContent = caption.get(text) ?? text;
    byName.set(name, label);
  }
  const panel = place(document.createElement("div"), "ZeichenPanel", PanelBox);
  const image = document.createElement("canvas");
  image.id = "LatticeImage";
  image.width = PanelBox[2];
  image.height = PanelBox[3];
  panel.append(image);
  byName.set("ZeichenPanel", panel);
  for (const [name, box, text] of Buttons) {
    const button = place(document.createElement("button"), name, box);
    button.className = "button";
    button.textContent = text;
    byName.set(name, button);
  }
  const chart = place(document.createElement("canvas"), "Chart1", ChartBox);
  chart.width = ChartBox[2];
  chart.height = ChartBox[3];
  byName.set("Chart1", chart);
  for (const field of fields) {
    const edit = place(document.createElement("input"), field.name, EditBoxes[field.name]);
    edit.className = "edit";
    edit.type = "text";
    edit.value = field.text;
    edit.spellcheck = false;
    edit.autocomplete = "off";
    edit.title = field.help;
    edit.setAttribute("aria-label", field.caption);
    byName.set(field.name, edit);
  }
  for (const info of boxes) {
    const box = place(document.createElement("label"), info.name, CheckBoxBoxes[info.name]);
    box.className = "checkbox";
    box.style.minWidth = box.style.width;
    box.title = info.help;
    const input = document.createElement("input");
    input.type = "checkbox";
    box.append(input, info.caption);
    byName.set(info.name, box);
  }
  for (const name of CreationOrder) form.append(byName.get(name));
  TabOrder.forEach((name, index) => {
    const element = byName.get(name);
    (element.querySelector("input") ?? element).tabIndex = index + 1;
  });
  const status = place(document.createElement("div"), "StatusLine", StatusBox);
  const pace = place(document.createElement("select"), "PaceBox", PaceBoxBox);
  form.append(status, pace);
  byName.set("StatusLine", status);
  byName.set("PaceBox", pace);
  return byName;
}

// The form at its natural size where the page has room, else scaled down
// as a whole.
export function fitToPage(stage) {
  const fit = () => {
    const scale = Math.min(1, window.innerWidth / 800, window.innerHeight / stage.scrollHeight);
    stage.style.transform = scale < 1 ? `scale(${scale})` : "";
    // The scaled form fits: the room it took unscaled needs no scroll bars.
    document.body.style.overflow = scale < 1 ? "hidden" : "";
  };
  window.addEventListener("resize", fit);
  fit();
}

// The component names and their boxes, for checks of the layout.
export const LayoutBoxes = Object.fromEntries([
  ...Labels.map(([name, box]) => [name, box]),
  ["ZeichenPanel", PanelBox],
  ...Buttons.map(([name, box]) => [name, box]),
  ["Chart1", ChartBox],
  ...Object.entries(EditBoxes),
  ...Object.entries(CheckBoxBoxes),
]);
