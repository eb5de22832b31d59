// The keys and waits of a headless script, as browser key events, and the
// PNG snapshots the headless host writes.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const NAMED = {
  ESC: ['Escape', 'Escape', 27], ENTER: ['Enter', 'Enter', 13, '\r'], SPACE: [' ', 'Space', 32, ' '],
  BS: ['Backspace', 'Backspace', 8], TAB: ['Tab', 'Tab', 9], UP: ['ArrowUp', 'ArrowUp', 38],
  DOWN: ['ArrowDown', 'ArrowDown', 40], LEFT: ['ArrowLeft', 'ArrowLeft', 37], RIGHT: ['ArrowRight', 'ArrowRight', 39],
  HOME: ['Home', 'Home', 36], END: ['End', 'End', 35], PGUP: ['PageUp', 'PageUp', 33],
  PGDN: ['PageDown', 'PageDown', 34], INS: ['Insert', 'Insert', 45], DEL: ['Delete', 'Delete', 46],
};
const CTRL = 2, SHIFT = 8;

function charKey(c) {
  const upper = c.toUpperCase();
  let code = '', keyCode = 0;
  if (/[a-z]/i.test(c)) { code = 'Key' + upper; keyCode = upper.charCodeAt(0); }
  else if (/[0-9]/.test(c)) { code = 'Digit' + c; keyCode = c.charCodeAt(0); }
  return { key: c, code, keyCode, text: c, modifiers: /[A-Z]/.test(c) ? SHIFT : 0 };
}

// A key of the script (`e`, `ESC`, `F3`, `CTRL-C`) as a browser key event.
export function browserKey(name) {
  if (NAMED[name]) {
    const [key, code, keyCode, text] = NAMED[name];
    return { key, code, keyCode, text };
  }
  let m = /^F([1-9]|10)$/.exec(name);
  if (m) return { key: name, code: name, keyCode: 111 + Number(m[1]) };
  m = /^CTRL-([A-Z])$/.exec(name);
  if (m) { const c = m[1].toLowerCase(); return { key: c, code: 'Key' + m[1], keyCode: m[1].charCodeAt(0), modifiers: CTRL }; }
  if ([...name].length === 1) return charKey(name);
  throw new Error(`unknown key ${name}`);
}

// The first `lines` lines of a script as steps ({key}, {mouse: [x, y,
// buttons]} in the mode's pixels, or {wait: ms}), and
// the lines they came from; checks and snapshots are left out.
export function scriptSteps(path, lines = Infinity) {
  const steps = [], kept = [];
  const text = readFileSync(path, 'utf8').split('\n').slice(0, lines);
  for (const raw of text) {
    const line = raw.trim();
    let m;
    if (/^(key|type|wait|mouse) /.test(line)) kept.push(line);
    if ((m = /^key (\S+)$/.exec(line))) steps.push({ key: m[1], line });
    else if ((m = /^type "(.*)"$/.exec(line))) for (const c of m[1]) steps.push({ key: c, line });
    else if ((m = /^mouse (\d+) (\d+)(?: (left|right|none))?$/.exec(line)))
      steps.push({ mouse: [Number(m[1]), Number(m[2]), { left: 1, right: 2 }[m[3]] || 0], line });
    else if ((m = /^wait ([\d.]+)(s|ticks|frames)$/.exec(line))) {
      const n = Number(m[1]);
      steps.push({ wait: m[2] === 's' ? n * 1000 : m[2] === 'ticks' ? n * 1000 / 18.2065 : n * 1000 / 60, line });
    }
  }
  return { steps, kept };
}

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGB PNG as { width, height, rgb }.
export function readPng(path) {
  const data = readFileSync(path);
  let pos = 8, width = 0, height = 0;
  const idat = [];
  while (pos < data.length) {
    const len = data.readUInt32BE(pos), type = data.toString('latin1', pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2) throw new Error(`${path}: not 8-bit RGB`);
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * 3, rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 3 ? rgb[y * stride + x - 3] : 0, b = y ? rgb[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y ? rgb[(y - 1) * stride + x - 3] : 0;
      const pred = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      rgb[y * stride + x] = (line[x] + pred) & 0xFF;
    }
  }
  return { width, height, rgb };
}
