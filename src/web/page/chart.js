// The potential chart on its canvas, laid out by the session as the
// desktop's chart is: the caption, the scales' lines, ticks and labels and
// the data area with its lines. The page measures the texts in the chart's
// font, which only the browser can, and draws what it is told where it is
// told.

// Pixels the session holds as a canvas takes them: a view, not a copy,
// used before the session's memory can change.
export function imageData(bytes, width, height) {
  return new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length), width, height);
}

// look: the chart's font, background and ink (Module.chartLook()).
export function drawChart(canvas, session, look) {
  const { width, height } = canvas;
  const context = canvas.getContext("2d");
  context.font = look.font;
  context.textBaseline = "alphabetic";
  const digit = context.measureText("0");
  const { area, rects, texts } = session.chartSurroundings(width, height, {
    width: (text) => Math.round(context.measureText(text).width),
    ascent: Math.round(digit.fontBoundingBoxAscent),
    capHeight: Math.round(digit.actualBoundingBoxAscent),
  });
  context.fillStyle = look.background;
  context.fillRect(0, 0, width, height);
  context.fillStyle = look.ink;
  for (const rect of rects) context.fillRect(rect.left, rect.top, rect.width, rect.height);
  for (const { text, x, baseline } of texts) context.fillText(text, x, baseline);
  const pixels = session.chartDataArea(width, height);
  context.putImageData(imageData(pixels, width, height), 0, 0, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
}
