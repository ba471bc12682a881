// The potential chart on its canvas: the caption and the scales drawn here
// with the canvas's text, the data area and the ticks' places as the
// session's chart layout computes them for the desktop's chart too.

const Caption = "entire potential";
const Font = "11px Tahoma, 'DejaVu Sans', Verdana, sans-serif";
const WindColor = "#d4d0c8";

function drawScale(context, scale, horizontal, area) {
  context.fillStyle = "#000";
  const { axis, longTick, shortTick, labelGap, labelSpacing } = scale;
  // Axis line right outside the frame; the two axes meet in the corner.
  if (horizontal) context.fillRect(area.left - 1, axis, area.right - area.left + 2, 1);
  else context.fillRect(axis, area.top, 1, area.bottom + 1 - area.top + 1);
  const capHeight = Math.round(context.measureText("0").actualBoundingBoxAscent);
  let first = true;
  let lastLow = 0;
  let lastHigh = 0;
  for (const tick of scale.ticks) {
    const length = tick.long ? longTick : shortTick;
    if (horizontal) context.fillRect(tick.at, axis + 1, 1, length);
    else context.fillRect(axis - length, tick.at, length, 1);
    if (!tick.long) continue;
    // Labels that would run into the one before are left out.
    const metrics = context.measureText(tick.label);
    const textWidth = Math.round(metrics.width);
    let low;
    let high;
    let x;
    let y;
    if (horizontal) {
      low = tick.at - Math.trunc(textWidth / 2);
      high = low + textWidth;
      x = low;
      y = axis + longTick + labelGap + 1 + Math.round(metrics.fontBoundingBoxAscent);
    } else {
      // Digits are centred on the tick by their cap height.
      low = tick.at - Math.trunc(capHeight / 2);
      high = low + capHeight;
      x = axis - longTick - labelGap - textWidth;
      y = high;
    }
    if (!first && low < lastHigh + labelSpacing && high > lastLow - labelSpacing) continue;
    context.fillText(tick.label, x, y);
    first = false;
    lastLow = low;
    lastHigh = high;
  }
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
  drawScale(context, x, true, area);
  drawScale(context, y, false, area);
  const pixels = session.chartDataArea(width, height);
  const image = new ImageData(new Uint8ClampedArray(pixels), width, height);
  context.putImageData(image, 0, 0, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
}
