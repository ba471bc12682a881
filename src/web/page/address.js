// The page's address holds a run as quarnel-batch's options do, with the
// same names and texts: ?seed=7&threshold=0.1&steps=300. Such a link
// reproduces the run and stops at that step.

const MaxSeed = 2n ** 64n - 1n;

// Digits only, from low to high; null otherwise.
function count(text, low, high) {
  if (!/^[0-9]+$/.test(text)) return null;
  const value = BigInt(text);
  return value < BigInt(low) || value > BigInt(high) ? null : value;
}

// The run an address asks for: { seed, steps, texts: Map(field index ->
// text), checked: Set(box index), decimalSymbol, columns, rows }, or
// { error } naming the first option it cannot take.
export function readAddress(search, fields, boxes, maxLatticeSide) {
  const run = { seed: null, steps: null, texts: new Map(), checked: new Set(), decimalSymbol: null, columns: 101, rows: 101 };
  const query = search.startsWith("?") ? search.slice(1) : search;
  for (const part of query.split("&")) {
    if (!part) continue;
    const equals = part.indexOf("=");
    const name = decodeURIComponent((equals < 0 ? part : part.slice(0, equals)).replace(/\+/g, " "));
    const value = equals < 0 ? "" : decodeURIComponent(part.slice(equals + 1).replace(/\+/g, " "));
    const field = fields.findIndex((info) => info.option === name);
    const box = boxes.findIndex((info) => info.option === name);
    if (field >= 0) {
      run.texts.set(field, value);
    } else if (box >= 0) {
      run.checked.add(box);
    } else if (name === "steps") {
      const steps = count(value, 0, 2147483647);
      if (steps === null) return { error: `--steps wants a count of steps, not '${value}'` };
      run.steps = Number(steps);
    } else if (name === "seed") {
      const seed = count(value, 0, MaxSeed);
      if (seed === null) return { error: `--seed wants a whole number from 0 to 2^64-1, not '${value}'` };
      run.seed = seed.toString();
    } else if (name === "decimal-symbol") {
      if ([...value].length !== 1) return { error: `--decimal-symbol wants one character, not '${value}'` };
      if ("0123456789+-eE \t\n\v\f\r".includes(value)) {
        return { error: `--decimal-symbol cannot be a digit, a sign, a blank or an exponent letter: '${value}'` };
      }
      run.decimalSymbol = value;
    } else if (name === "lattice") {
      const [columns, rows, ...rest] = value.split("x");
      const c = count(columns ?? "", 1, maxLatticeSide);
      const r = count(rows ?? "", 1, maxLatticeSide);
      if (c === null || r === null || rest.length) {
        return { error: `--lattice wants COLSxROWS, each from 1 to ${maxLatticeSide}, not '${value}'` };
      }
      run.columns = Number(c);
      run.rows = Number(r);
    } else if (name === "threads") {
      // The same run for any number of threads; the page has one.
    } else {
      return { error: `The page takes no option --${name}` };
    }
  }
  return run;
}

function encode(text) {
  return encodeURIComponent(text).replace(/%2C/g, ",");
}

// The link of the current set-up at its step: the seed, every field's text
// that differs from its default, the ticked boxes and the step count.
export function linkOf(base, state) {
  const parts = [`seed=${state.seed}`];
  state.fields.forEach((info, index) => {
    if (state.texts[index] !== info.text) parts.push(`${info.option}=${encode(state.texts[index])}`);
  });
  state.boxes.forEach((info, index) => {
    if (state.checked[index]) parts.push(info.option);
  });
  parts.push(`decimal-symbol=${encode(state.decimalSymbol)}`);
  if (state.columns !== 101 || state.rows !== 101) parts.push(`lattice=${state.columns}x${state.rows}`);
  parts.push(`steps=${state.steps}`);
  return `${base}?${parts.join("&")}`;
}
