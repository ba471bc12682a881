// What the page hands out: downloads of the picture, the chart, the CSV and
// the dump, under the names the session offers.

export function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// Text, or bytes in a Uint8Array.
export function downloadData(data, name, type) {
  download(new Blob([data], { type }), name);
}

// A canvas as PNG, its bytes first handed to finish (which adds the run's
// texts).
export function downloadCanvas(canvas, name, finish) {
  canvas.toBlob(async (blob) => {
    downloadData(finish(new Uint8Array(await blob.arrayBuffer())), name, "image/png");
  }, "image/png");
}
