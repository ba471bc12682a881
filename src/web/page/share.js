// The share panel: the link of the run at its step, its QR code for a
// phone's camera, and the HTML that embeds the page in a course page. The
// QR code comes from qrcode-generator, bundled into the page (a global).

export class SharePanel {
  // Its panel is the caller's to place.
  constructor() {
    this.panel = document.createElement("section");
    this.panel.id = "SharePanel";
    this.panel.hidden = true;
    this.panel.setAttribute("aria-label", "Share");
    this.link = this.labelled("ShareLink", "Link", document.createElement("input"));
    this.link.readOnly = true;
    this.note = document.createElement("p");
    this.note.id = "ShareNote";
    this.code = document.createElement("img");
    this.code.id = "ShareCode";
    this.code.alt = "QR code of the link";
    this.snippet = this.labelled("ShareSnippet", "Embed in a page", document.createElement("textarea"));
    this.snippet.readOnly = true;
    this.snippet.rows = 3;
    for (const text of [this.link, this.snippet]) text.addEventListener("focus", () => text.select());
    this.panel.append(this.link.parentElement, this.note, this.code, this.snippet.parentElement);
  }

  labelled(id, caption, element) {
    const label = document.createElement("label");
    label.textContent = caption;
    element.id = id;
    label.append(element);
    return element;
  }

  // Opens with the link of now, or closes.
  toggle(link, note, snippet) {
    this.panel.hidden = !this.panel.hidden;
    if (this.panel.hidden) return;
    this.link.value = link;
    this.note.textContent = note;
    this.note.hidden = note === "";
    this.snippet.value = snippet;
    if (typeof qrcode === "function") {
      const code = qrcode(0, "M");
      code.addData(link);
      code.make();
      this.code.src = code.createDataURL(3, 12);
    }
    this.code.hidden = typeof qrcode !== "function";
  }
}
