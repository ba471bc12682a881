// The window's 26 components at their places, and the status band below the
// chart, built from the form's table that the window is built from too:
// each element carries the component's name as its id.

function place(element, component) {
  element.id = component.name;
  const { left, top, width, height } = component;
  Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
  return element;
}

// One element of a kind; fields and boxes are the model's tables.
function make(component, fields, boxes) {
  switch (component.kind) {
    case "label": {
      // A field's caption names it for a screen reader and a click.
      const field = fields.find((f) => f.caption === component.caption);
      const label = place(document.createElement(field ? "label" : "div"), component);
      if (field) label.htmlFor = field.name;
      label.className = component.right ? "label right" : "label";
      label.textContent = component.caption;
      return label;
    }
    case "panel": {
      const panel = place(document.createElement("div"), component);
      panel.setAttribute("role", "img");
      panel.setAttribute("aria-label", component.accessibleName);
      const image = document.createElement("canvas");
      image.setAttribute("aria-hidden", "true");
      image.id = "LatticeImage";
      image.width = component.width;
      image.height = component.height;
      panel.append(image);
      return panel;
    }
    case "button": {
      const button = place(document.createElement("button"), component);
      button.className = "button";
      button.textContent = component.caption;
      return button;
    }
    case "chart": {
      const chart = place(document.createElement("canvas"), component);
      chart.setAttribute("role", "img");
      chart.setAttribute("aria-label", component.accessibleName);
      chart.width = component.width;
      chart.height = component.height;
      return chart;
    }
    case "edit": {
      const field = fields[component.field];
      const edit = place(document.createElement("input"), component);
      edit.className = "edit";
      edit.type = "text";
      edit.value = field.text;
      edit.spellcheck = false;
      edit.autocomplete = "off";
      edit.title = field.help;
      return edit;
    }
    case "checkBox": {
      const box = place(document.createElement("label"), component);
      box.className = "checkbox";
      box.style.minWidth = box.style.width;
      box.title = boxes[component.box].help;
      const input = document.createElement("input");
      input.type = "checkbox";
      box.append(input, component.caption);
      return box;
    }
    case "statusLine":
      return place(document.createElement("div"), component);
    default: {
      const box = place(document.createElement("select"), component);
      box.setAttribute("aria-label", component.accessibleName);
      return box;
    }
  }
}

// Where a component stands on a phone, where the form is one column (see
// page.css): the lattice, the buttons, the pace and the step counter within
// reach of a thumb, the status line, the chart, then each field under its
// caption and the check boxes.
const PhoneOrder = { ZeichenPanel: 0, B_stop: 1, B_setup: 2, PaceBox: 3, lbl_timesteps: 4, lbl_Steps: 5,
                     StatusLine: 6, Chart1: 7 };

function phoneOrder(component, fields) {
  if (component.name in PhoneOrder) return PhoneOrder[component.name];
  if (component.kind === "edit") return 10 + 2 * component.field + 1;
  if (component.kind === "checkBox") return 40 + component.box;
  const field = fields.findIndex((f) => f.caption === component.caption);
  return field >= 0 ? 10 + 2 * field : 50;
}

// Builds the form inside `form` from the layout table, in its order.
// Returns the elements by name.
export function buildForm(form, layout, fields, boxes) {
  const byName = new Map();
  for (const component of layout) {
    const element = make(component, fields, boxes);
    element.style.setProperty("--phone-order", String(phoneOrder(component, fields)));
    form.append(element);
    byName.set(component.name, element);
    if (component.tab >= 0) (element.querySelector("input") ?? element).tabIndex = component.tab + 1;
  }
  return byName;
}

// Narrower than the form, the page is one column for the screen (page.css).
const Phone = window.matchMedia("(max-width: 799px)");

// The form at its natural size where the page has room, else scaled down
// as a whole; an embedded one fills its frame, larger or smaller. On a
// phone the page lays itself out instead.
export function fitToPage(stage, embedded) {
  const fit = () => {
    const room = Math.min(window.innerWidth / 800, window.innerHeight / stage.scrollHeight);
    const phone = !embedded && Phone.matches;
    const scale = phone ? 1 : embedded ? room : Math.min(1, room);
    stage.style.transform = scale !== 1 ? `scale(${scale})` : "";
    // The scaled form fits: the room it took unscaled needs no scroll bars.
    document.body.style.overflow = scale !== 1 ? "hidden" : "";
  };
  window.addEventListener("resize", fit);
  fit();
}
