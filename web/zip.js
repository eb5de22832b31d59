// Zip archives of a program's files: written stored (uncompressed) with each
// file's time, read stored or deflated.
'use strict';

const ZIP_LOCAL = 0x04034b50, ZIP_CENTRAL = 0x02014b50, ZIP_END = 0x06054b50;
const ZIP_TIME_FIELD = 0x5455;  // the extended timestamp: seconds since 1970
const ZIP_STORED = 0, ZIP_DEFLATED = 8;
const ZIP_UTF8 = 0x800;

const zipCrcTable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function zipCrc(data) {
  let c = 0xFFFFFFFF;
  for (let i = 0; i < data.length; i++) c = zipCrcTable[(c ^ data[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// The MS-DOS date and time words of a moment, in local time.
function zipDosTime(ms) {
  const d = new Date(Math.max(ms, new Date(1980, 0, 1).getTime()));
  return [(d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1),
          ((d.getFullYear() - 1980) << 9) | ((d.getMonth() + 1) << 5) | d.getDate()];
}

// files: [{ name, data (Uint8Array), mtime (ms) }] -> the archive's bytes.
function makeZip(files) {
  const parts = [], central = [];
  let offset = 0;
  const enc = new TextEncoder();
  for (const f of files) {
    const name = enc.encode(f.name), crc = zipCrc(f.data), [time, date] = zipDosTime(f.mtime);
    const extra = new DataView(new ArrayBuffer(9));
    extra.setUint16(0, ZIP_TIME_FIELD, true);
    extra.setUint16(2, 5, true);
    extra.setUint8(4, 1);
    extra.setUint32(5, Math.floor(f.mtime / 1000), true);
    const head = new DataView(new ArrayBuffer(30));
    head.setUint32(0, ZIP_LOCAL, true);
    head.setUint16(4, 20, true);
    head.setUint16(6, ZIP_UTF8, true);
    head.setUint16(8, ZIP_STORED, true);
    head.setUint16(10, time, true);
    head.setUint16(12, date, true);
    head.setUint32(14, crc, true);
    head.setUint32(18, f.data.length, true);
    head.setUint32(22, f.data.length, true);
    head.setUint16(26, name.length, true);
    head.setUint16(28, 9, true);
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, ZIP_CENTRAL, true);
    entry.setUint16(4, 0x031E, true);  // made by Unix, 3.0
    entry.setUint16(6, 20, true);
    for (let i = 6; i < 28; i++) entry.setUint8(i + 2, head.getUint8(i));
    entry.setUint16(30, 9, true);
    entry.setUint32(38, 0o100644 << 16, true);
    entry.setUint32(42, offset, true);
    parts.push(new Uint8Array(head.buffer), name, new Uint8Array(extra.buffer), f.data);
    central.push(new Uint8Array(entry.buffer), name, new Uint8Array(extra.buffer));
    offset += 30 + name.length + 9 + f.data.length;
  }
  const size = central.reduce((n, p) => n + p.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, ZIP_END, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, size, true);
  end.setUint32(16, offset, true);
  const all = [...parts, ...central, new Uint8Array(end.buffer)];
  const out = new Uint8Array(all.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of all) { out.set(p, at); at += p.length; }
  return out;
}

async function zipInflate(data) {
  const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The archive's files as [{ name, data, mtime (ms) }]; throws an Error that
// says what is wrong with a file that is no archive or that it cannot read.
async function readZip(bytes) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); i--)
    if (v.getUint32(i, true) === ZIP_END) { end = i; break; }
  if (end < 0) throw new Error('not a zip archive');
  const count = v.getUint16(end + 10, true);
  let at = v.getUint32(end + 16, true);
  const files = [], dec = new TextDecoder();
  for (let n = 0; n < count; n++) {
    if (at + 46 > bytes.length || v.getUint32(at, true) !== ZIP_CENTRAL) throw new Error('a damaged zip archive');
    const method = v.getUint16(at + 10, true), time = v.getUint16(at + 12, true), date = v.getUint16(at + 14, true);
    const crc = v.getUint32(at + 16, true), packed = v.getUint32(at + 20, true), size = v.getUint32(at + 24, true);
    const nameLen = v.getUint16(at + 28, true), extraLen = v.getUint16(at + 30, true);
    const commentLen = v.getUint16(at + 32, true), local = v.getUint32(at + 42, true);
    const name = dec.decode(bytes.subarray(at + 46, at + 46 + nameLen));
    let mtime = new Date(1980 + (date >> 9), ((date >> 5) & 15) - 1, date & 31,
                         time >> 11, (time >> 5) & 63, (time & 31) * 2).getTime();
    for (let e = at + 46 + nameLen; e + 4 <= at + 46 + nameLen + extraLen;) {
      const id = v.getUint16(e, true), len = v.getUint16(e + 2, true);
      if (id === ZIP_TIME_FIELD && len >= 5 && (v.getUint8(e + 4) & 1)) mtime = v.getUint32(e + 5, true) * 1000;
      e += 4 + len;
    }
    at += 46 + nameLen + extraLen + commentLen;
    if (name.endsWith('/')) continue;
    const start = local + 30 + v.getUint16(local + 26, true) + v.getUint16(local + 28, true);
    const raw = bytes.subarray(start, start + packed);
    let data;
    if (method === ZIP_STORED) data = raw.slice();
    else if (method === ZIP_DEFLATED) data = await zipInflate(raw);
    else throw new Error(name + ': a compression this page cannot read');
    if (data.length !== size || zipCrc(data) !== crc) throw new Error(name + ': damaged in the archive');
    files.push({ name, data, mtime });
  }
  return files;
}

window.DosZip = { makeZip, readZip };
