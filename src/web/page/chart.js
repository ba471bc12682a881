// The potential chart on its canvas: the caption and the scales drawn here
// with the canvas's text, the data area, the ticks' places and which labels
// fit as the session's chart layout computes them for the desktop's chart
// too.

const Caption = "entire potential";
const Font = "11px Tahoma, 'DejaVu Sans', Verdana, sans-serif";
const WindColor = "#d4d0c8";

function drawScale(context, session, scale, horizontal, area) {
  context.fillStyle = "#000";
  const { axis, longTick, shortTick, labelGap } = scale;
  // Axis line right outside the frame; the two axes meet in the corner.
  if (horizontal) context.fillRect(area.left - 1, axis, area.right - area.left + 2, 1);
  else context.fillRect(axis, area.top, 1, area.bottom + 1 - area.top + 1);
  const capHeight = Math.round(context.measureText("0").actualBoundingBoxAscent);
  const labelled = [];
  for (const tick of scale.ticks) {
    const length = tick.long ? longTick : shortTick;
    if (horizontal) context.fillRect(tick.at, axis + 1, 1, length);
    else context.fillRect(axis - length, tick.at, length, 1);
    if (tick.long) labelled.push({ ...tick, metrics: context.measureText(tick.label) });
  }
  const widths = labelled.map((tick) => Math.round(tick.metrics.width));
  const placed = session.placeLabels(horizontal, labelled.map((tick) => tick.at), widths, capHeight);
  for (const { index, low, high } of placed) {
    const tick = labelled[index];
    if (horizontal) {
      context.fillText(tick.label, low, axis + longTick + labelGap + 1 + Math.round(tick.metrics.fontBoundingBoxAscent));
    } else {
      context.fillText(tick.label, axis - longTick - labelGap - widths[index], high);
    }
  }
}

// Pixels the session holds as a canvas takes them: a view, not a copy,
// used before the session's memory can change.
export function imageData(bytes, width, height) {
  return new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length), width, height);
}

export function drawChart(canvas, session) {
  const { width, height } = canvas;
  const context = canvas.getContext("2d");
  context.fillStyle = WindColor;
  context.fillRect(0, 0, width, height);
  context.font = Font;
  context.textBaseline = "alphabetic";
  const x = session.chartScale(true, width, height);
  const y = session.chartScale(false, width, height);
  const { area } = x;
  context.fillStyle = "#000";
  const captionWidth = Math.round(context.measureText(Caption).width);
  context.fillText(Caption, area.right + 1 - captionWidth, area.top + x.captionPosY + Math.round(context.measureText(Caption).fontBoundingBoxAscent));
  drawScale(context, session, x, true, area);
  drawScale(context, session, y, false, area);
  const pixels = session.chartDataArea(width, height);
  context.putImageData(imageData(pixels, width, height), 0, 0, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
}
