// The page's measures view: the crystal's measures as a table, live while
// the run goes, and the chosen one against the step, as the window shows
// them. It looks at the run now and then while it is open.

const LookInterval = 200;  // milliseconds

export class MeasuresView {
  // Its panel is the caller's to place.
  constructor(session, names) {
    this.session = session;
    this.panel = document.createElement("section");
    this.panel.id = "MeasuresPanel";
    this.panel.hidden = true;
    this.panel.setAttribute("aria-label", "Measures");
    this.table = document.createElement("table");
    this.table.id = "MeasureTable";
    this.choice = document.createElement("select");
    this.choice.id = "MeasureChoice";
    this.choice.setAttribute("aria-label", "Measure to plot against the step");
    names.forEach((name, index) => this.choice.add(new Option(name, String(index))));
    this.choice.value = String(names.indexOf("extent"));
    this.choice.addEventListener("change", () => this.plot());
    this.canvas = document.createElement("canvas");
    this.canvas.id = "MeasurePlot";
    this.canvas.width = 340;
    this.canvas.height = 170;
    this.canvas.setAttribute("role", "img");
    this.canvas.setAttribute("aria-label", "The chosen measure against the step");
    this.panel.append(this.table, this.choice, this.canvas);
    this.timer = null;
  }

  toggle() {
    this.panel.hidden = !this.panel.hidden;
    clearInterval(this.timer);
    this.timer = null;
    if (this.panel.hidden) return;
    this.refresh();
    this.timer = setInterval(() => this.refresh(), LookInterval);
  }

  refresh() {
    if (!this.session.lookAtMeasures()) return;
    const rows = this.session.measureRows();
    while (this.table.rows.length < rows.length) {
      const row = this.table.insertRow();
      row.insertCell().className = "name";
      row.insertCell();
    }
    rows.forEach(([name, value], k) => {
      this.table.rows[k].cells[0].textContent = name;
      this.table.rows[k].cells[1].textContent = value;
    });
    this.plot();
  }

  plot() {
    const index = Number(this.choice.value);
    const points = this.session.measurePoints(index);
    const range = this.session.measureRange(index);
    const context = this.canvas.getContext("2d");
    const { width, height } = this.canvas;
    context.fillStyle = "#fff";
    context.fillRect(0, 0, width, height);
    context.font = "11px Tahoma, sans-serif";
    const left = context.measureText("-0.000000").width + 6;
    const area = { left, top: 6, right: width - 6, bottom: height - 20 };
    context.strokeStyle = "#000";
    context.strokeRect(area.left + 0.5, area.top + 0.5, area.right - area.left, area.bottom - area.top);
    context.fillStyle = "#000";
    context.textAlign = "right";
    context.fillText(Number(range.valueHigh.toPrecision(6)), left - 3, area.top + 10);
    context.fillText(Number(range.valueLow.toPrecision(6)), left - 3, area.bottom);
    context.fillText(`step ${range.stepHigh}`, area.right, height - 5);
    context.textAlign = "left";
    context.fillText(`step ${range.stepLow}`, area.left, height - 5);
    if (points.length === 0) return;
    const x = (step) => area.left + ((step - range.stepLow) / (range.stepHigh - range.stepLow)) * (area.right - area.left);
    const y = (value) => area.bottom - ((value - range.valueLow) / (range.valueHigh - range.valueLow)) * (area.bottom - area.top);
    context.strokeStyle = "rgb(0, 0, 160)";
    context.lineWidth = 1.5;
    context.beginPath();
    for (let k = 0; k < points.length; k += 2) context.lineTo(x(points[k]), y(points[k + 1]));
    context.stroke();
    context.fillStyle = context.strokeStyle;
    for (let k = 0; k < points.length; k += 2) context.fillRect(x(points[k]) - 1.5, y(points[k + 1]) - 1.5, 3, 3);
  }
}
