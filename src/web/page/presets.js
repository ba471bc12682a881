// The gallery of presets: each a picture the model drew at build time, its
// title and what to look at, and a link that opens it on this page.

export class PresetGallery {
  // Its panel is the caller's to place; opening() runs before a card's
  // link opens in this page; linkOf(query) is the query a card links to,
  // the page's locks kept.
  constructor(presets, pictures, opening, linkOf) {
    this.linkOf = linkOf;
    this.cards = [];
    this.panel = document.createElement("section");
    this.panel.id = "PresetGallery";
    this.panel.hidden = true;
    this.panel.setAttribute("aria-label", "Presets");
    for (const { name, title, look, query } of presets) {
      const card = document.createElement("a");
      card.className = "preset";
      card.id = `Preset_${name}`;
      card.dataset.query = query;
      card.addEventListener("click", (event) => {
        if (event.button === 0 && !event.ctrlKey && !event.metaKey && !event.shiftKey) opening();
      });
      const picture = document.createElement("img");
      picture.src = pictures[name] ?? "";
      picture.alt = "";
      picture.width = 101;
      picture.height = 101;
      const heading = document.createElement("strong");
      heading.textContent = title;
      const text = document.createElement("span");
      text.textContent = look;
      card.append(picture, heading, text);
      this.panel.append(card);
      this.cards.push(card);
    }
    this.link();
  }

  link() {
    for (const card of this.cards) card.href = `?${this.linkOf(card.dataset.query)}`;
  }

  toggle() {
    this.panel.hidden = !this.panel.hidden;
    if (!this.panel.hidden) this.link();
  }
}
