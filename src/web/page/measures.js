// The page's measures view: the crystal's measures as a table, live while
// the run goes, and the chosen one against the step, as the window shows
// them. It looks at the run now and then while it is open; the session
// lays the plot out, the page measures its texts and draws it.

export class MeasuresView {
  // Its panel is the caller's to place; look: the chart's font, in which
  // the plot is drawn; interval: the milliseconds between looks.
  constructor(session, names, look, interval) {
    this.session = session;
    this.font = look.font;
    this.interval = interval;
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
    this.timer = setInterval(() => this.refresh(), this.interval);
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
    const context = this.canvas.getContext("2d");
    const { width, height } = this.canvas;
    context.font = this.font;
    const plot = this.session.measurePlot(Number(this.choice.value), width, height,
                                          (text) => context.measureText(text).width);
    context.fillStyle = plot.background;
    context.fillRect(0, 0, width, height);
    context.strokeStyle = plot.ink;
    context.lineWidth = 1;
    context.strokeRect(plot.frame.left, plot.frame.top, plot.frame.width, plot.frame.height);
    context.fillStyle = plot.ink;
    for (const { text, x, y } of plot.texts) context.fillText(text, x, y);
    const { points, marks, markSize } = plot;
    if (points.length === 0) return;
    context.strokeStyle = plot.curve;
    context.lineWidth = plot.curveWidth;
    context.beginPath();
    for (let k = 0; k < points.length; k += 2) context.lineTo(points[k], points[k + 1]);
    context.stroke();
    context.fillStyle = plot.curve;
    for (let k = 0; k < marks.length; k += 2) context.fillRect(marks[k], marks[k + 1], markSize, markSize);
  }
}
