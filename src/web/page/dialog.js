// The page's message box: modal, one OK button, the page's name as its
// title. While it is open nothing else on the page can be reached.

const layer = () => document.getElementById("BoxLayer");

let open = false;
let listener = () => {};

export function boxIsOpen() {
  return open;
}

// Told true when a box opens and false when it closes.
export function setBoxListener(onChange) {
  listener = onChange;
}

// Shows the text; resolves with the input's text (prompt) or true when the
// user confirms, null when cancelled.
function showBox(text, { icon = true, prompt = null } = {}) {
  const box = layer();
  const input = document.getElementById("BoxInput");
  const ok = document.getElementById("BoxOk");
  const cancel = document.getElementById("BoxCancel");
  document.getElementById("BoxText").textContent = text;
  document.getElementById("BoxIcon").hidden = !icon;
  input.hidden = prompt === null;
  cancel.hidden = prompt === null;
  if (prompt !== null) input.value = prompt;
  const before = document.activeElement;
  open = true;
  listener(true);
  box.hidden = false;
  (prompt !== null ? input : ok).focus();
  return new Promise((resolve) => {
    const close = (result) => {
      box.hidden = true;
      open = false;
      listener(false);
      ok.onclick = cancel.onclick = box.onkeydown = null;
      if (before instanceof HTMLElement) before.focus({ preventScroll: true });
      resolve(result);
    };
    ok.onclick = () => close(prompt !== null ? input.value : true);
    cancel.onclick = () => close(null);
    box.onkeydown = (event) => {
      if (event.key === "Escape") close(prompt !== null ? null : true);
      else if (event.key === "Enter") close(prompt !== null ? input.value : true);
      else if (event.key === "Tab") {
        // The focus stays within the box.
        const stops = [input, ok, cancel].filter((element) => !element.hidden);
        const at = stops.indexOf(document.activeElement);
        stops[(at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length].focus();
      } else return;
      event.preventDefault();
      event.stopPropagation();
    };
  });
}

export function showError(text) {
  return showBox(text);
}

// A box that tells, not warns: no icon.
export function showMessage(text) {
  return showBox(text, { icon: false });
}

export function askText(text, current) {
  return showBox(text, { icon: false, prompt: current });
}
