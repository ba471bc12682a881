// The growth as an animated GIF, as the window records it: the lattice
// picture every so many steps, a palette of the 256 grays, played once.

const FramesPerSecond = 25;

// Bytes as GIF sub-blocks of at most 255 bytes, ended by an empty one.
function subBlocks(bytes) {
  const blocks = [];
  for (let at = 0; at < bytes.length; at += 255) {
    const block = bytes.slice(at, at + 255);
    blocks.push(block.length, ...block);
  }
  blocks.push(0);
  return Uint8Array.from(blocks);
}

// The LZW codes of one frame's pixels, packed least significant bit first
// into sub-blocks.
function lzw(pixels) {
  const clear = 256;
  const end = 257;
  const out = [];
  let buffer = 0;
  let bits = 0;
  let size = 9;
  let next = 258;
  let table = new Map();
  const emit = (code) => {
    buffer |= code << bits;
    bits += size;
    while (bits >= 8) {
      out.push(buffer & 0xff);
      buffer >>>= 8;
      bits -= 8;
    }
  };
  emit(clear);
  let prefix = pixels[0];
  for (let i = 1; i < pixels.length; i++) {
    const key = (prefix << 8) | pixels[i];
    const known = table.get(key);
    if (known !== undefined) {
      prefix = known;
      continue;
    }
    emit(prefix);
    if (next === 4096) {
      // The table is full: start afresh.
      emit(clear);
      table = new Map();
      size = 9;
      next = 258;
    } else {
      table.set(key, next);
      if (next === 1 << size) size++;
      next++;
    }
    prefix = pixels[i];
  }
  emit(prefix);
  emit(end);
  if (bits > 0) out.push(buffer & 0xff);
  return subBlocks(out);
}

const word = (value) => [value & 0xff, value >> 8];

export class GifMovie {
  constructor(width, height, every) {
    this.width = width;
    this.height = height;
    this.every = every;
    this.frames = 0;
    const palette = [];
    for (let gray = 0; gray < 256; gray++) palette.push(gray, gray, gray);
    // GIF89a, a global palette of 256 entries (8 bits of colour resolution).
    this.parts = [Uint8Array.from([...new TextEncoder().encode("GIF89a"), ...word(width), ...word(height), 0xf7, 0, 0, ...palette])];
  }

  // The picture as RGBA bytes of gray pixels, and the run to it, which the
  // last frame gives the movie's comment.
  add(rgba, run) {
    this.run = run;
    const grays = new Uint8Array(this.width * this.height);
    for (let i = 0; i < grays.length; i++) grays[i] = rgba[i * 4];
    const delay = Math.max(1, Math.round(100 / FramesPerSecond));
    this.parts.push(Uint8Array.from([
      0x21, 0xf9, 4, 0, ...word(delay), 0, 0, // the frame's delay
      0x2c, 0, 0, 0, 0, ...word(this.width), ...word(this.height), 0, 8,
    ]));
    this.parts.push(lzw(grays));
    this.frames++;
  }

  finish() {
    const comment = Uint8Array.from([0x21, 0xfe, ...subBlocks([...new TextEncoder().encode(this.run)])]);
    return new Blob([...this.parts, comment, Uint8Array.of(0x3b)], { type: "image/gif" });
  }
}
