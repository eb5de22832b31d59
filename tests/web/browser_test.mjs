// The programs in a real browser (headless Chromium), against the headless
// host: the same keys give the same pixels, the start chime reaches the
// audio graph, a saved file survives a reload.
//   node --test tests/web/browser_test.mjs   (DOSGAMES_SITE, DOSGAMES_NATIVE: build folders)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { Browser, browserCpuSeconds, serve, sleep } from './cdp.mjs';
import { browserKey, readPng, scriptSteps } from './script.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = resolve(process.env.DOSGAMES_SITE || join(ROOT, 'build-web/site'));
const NATIVE = resolve(process.env.DOSGAMES_NATIVE || join(ROOT, 'build'));
const MATCH_TIMEOUT_MS = 20000;
// Both clocks start here and both PCs run at full speed, as in the scripts,
// so a program seeding its generator from the tick count gets the same seed
// (the tick began 1 ms before, so the count stays for 53 ms).
const START_TIME = '12:00:13';
// The host draws the mouse pointer over the picture, with its tip at the
// driver's position, in this box; the snapshots have no pointer.
const POINTER_W = 12, POINTER_H = 17;

let server, browser, origin;
const work = mkdtempSync(join(tmpdir(), 'dosgames-web-'));

before(async () => {
  server = await serve(SITE);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await Browser.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  rmSync(work, { recursive: true, force: true });
});

// Runs the native program headless on these script lines in a fresh folder
// holding copies of `files`.
function runHeadless(program, lines, name, files = []) {
  const dir = mkdtempSync(join(work, name + '-'));
  for (const f of files) writeFileSync(join(dir, basename(f)), readFileSync(f));
  writeFileSync(join(dir, 'run.script'), lines.join('\n') + '\n');
  execFileSync(join(NATIVE, 'games', program, program),
               ['--headless', '--script', 'run.script', '--speaker-log', 'speaker.log', '--time', START_TIME], { cwd: dir });
  return dir;
}

// A program picked from the list by a click (so its sound starts with it),
// the canvas at the mode's own pixels.
async function openProgram(program) {
  const page = await browser.newPage();
  await page.navigate(`${origin}/?scale=1&time=${START_TIME}&speed=max`);
  await page.click(`#programs a[href*="program=${program}&"]`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  return page;
}

// The canvas's page position of a mode pixel's centre (the canvas shows the
// mode's own pixels).
async function pixelOnPage(page, x, y) {
  const r = await page.evaluate('(() => { const r = canvas.getBoundingClientRect(); return [r.x, r.y]; })()');
  return [r[0] + x + 0.5, r[1] + y + 0.5];
}

async function play(page, steps) {
  for (const s of steps) {
    if (s.key) await page.key(browserKey(s.key));
    else if (s.mouse) await page.mouse(...(await pixelOnPage(page, s.mouse[0], s.mouse[1])), s.mouse[2]);
    else await sleep(s.wait);
  }
}

// Waits until the canvas shows exactly the reference's pixels, looking at
// every frame the host draws (an animated screen matches once its state
// comes round); returns the pixels that differed at the closest frame.
async function matchCanvas(page, png, pointer = null) {
  const reference = png.rgb.toString('base64');
  const box = pointer ? [pointer[0], pointer[1], pointer[0] + POINTER_W, pointer[1] + POINTER_H] : [0, 0, 0, 0];
  return page.evaluate(`new Promise(resolve => {
    const ref = Uint8Array.from(atob(${JSON.stringify(reference)}), c => c.charCodeAt(0));
    const page = window.dosPage, canvas = document.getElementById('canvas'), put = page.putImage;
    let best = Infinity, size = '', done = false, where = [];
    const finish = diff => {
      if (done) return;
      done = true;
      page.putImage = put;
      resolve({ diff, size, where });
    };
    const look = () => {
      size = canvas.width + 'x' + canvas.height;
      if (canvas.width !== ${png.width} || canvas.height !== ${png.height}) return;
      const px = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let diff = 0;
      const [bx0, by0, bx1, by1] = ${JSON.stringify(box)}, at = [Infinity, Infinity, -1, -1];
      for (let i = 0, j = 0, p = 0; i < px.length; i += 4, j += 3, p++) {
        const x = p % canvas.width, y = (p - x) / canvas.width;
        if (x >= bx0 && x < bx1 && y >= by0 && y < by1) continue;
        if (px[i] !== ref[j] || px[i + 1] !== ref[j + 1] || px[i + 2] !== ref[j + 2]) {
          diff++;
          at[0] = Math.min(at[0], x); at[1] = Math.min(at[1], y); at[2] = Math.max(at[2], x); at[3] = Math.max(at[3], y);
        }
      }
      // Under the pointer: its white inside, one pixel right of its edge.
      if (bx1 > bx0) {
        const w = (by0 + 2) * canvas.width + bx0 + 1;
        if (px[4 * w] !== 255 || px[4 * w + 1] !== 255 || px[4 * w + 2] !== 255) diff++;
      }
      if (diff < best) { best = diff; where = at; }
      if (diff === 0) finish(0);
    };
    page.putImage = function (...args) { put.apply(page, args); look(); };
    look();
    setTimeout(() => finish(best), ${MATCH_TIMEOUT_MS});
  })`);
}

// The mouse driver's pointer before any move: the middle of the screen.
const POINTER_AT_START = [320, 175];

// The first `lines` of a script in the page and headless give the same
// pixels. `pointer`: where the pointer is drawn when no step moves it (the
// board games show it); `files`: DOS files both start with.
async function checkPixels(program, script, lines, { pointer = null, files = [] } = {}) {
  const { steps, kept } = scriptSteps(join(ROOT, script), lines);
  const dir = runHeadless(program, [...kept, 'wait 1s', 'snap screen.png'], program + '-pixels', files);
  const png = readPng(join(dir, 'screen.png'));
  const page = await openProgram(program);
  for (const f of files) {
    await page.evaluate(`window.dosPage.dosFiles.write(${JSON.stringify(basename(f))},
      Uint8Array.from(${JSON.stringify(Array.from(readFileSync(f)))}))`);
  }
  await play(page, steps);
  const moves = steps.filter(s => s.mouse);
  const r = await matchCanvas(page, png, moves.length ? moves[moves.length - 1].mouse : pointer);
  assert.equal(r.size, `${png.width}x${png.height}`, 'the canvas is at the mode\'s resolution');
  assert.equal(r.diff, 0, `pixels that differ from ${script}'s snapshot, within ${r.where}`);
  await page.close();
}

test('The page lists every program the build made, and each one starts and draws', async () => {
  const page = await browser.newPage();
  await page.navigate(`${origin}/`);
  const listed = await page.evaluate('Array.from(document.querySelectorAll("#programs a"), a => a.textContent)');
  const programs = await page.evaluate('window.DOS_PROGRAMS.map(p => p.name)');
  const built = readdirSync(SITE).filter(f => f.endsWith('.wasm')).map(f => f.replace('.wasm', '')).sort();
  assert.deepEqual([...programs].sort(), built);
  assert.equal(listed.length, built.length);
  for (const program of programs) {
    await page.navigate(`${origin}/?program=${program}`);
    await page.waitFor('window.dosPage.stats.frames > 0');
  }
  assert.deepEqual(page.console.filter(l => l.startsWith('exception')), []);
  await page.close();
});

test('A bad link says what is wrong above the program list, whose links leave the bad part out', async () => {
  const page = await browser.newPage();
  const cases = [
    ['?program=talvn&speed=max', 'There is no program named "talvn". Pick one below.', 'speed=max'],
    ['?program=genola&speed=fast&time=12:00:00', 'The speed "fast" is not 8088, 286, 386, 486 or max. Pick a program below.',
     'time=12:00:00'],
    ['?program=genola&time=25:00:00', 'The time "25:00:00" is not a time of day as HH:MM:SS. Pick a program below.', ''],
    ['?program=genola&time=noon&scale=1', 'The time "noon" is not a time of day as HH:MM:SS. Pick a program below.',
     'scale=1'],
    ['?program=genola&scale=2', 'The scale "2" is not 1 (the mode\'s own pixels); leave it out to fill the page.', ''],
  ];
  for (const [link, message, kept] of cases) {
    await page.navigate(`${origin}/${link}`);
    await page.waitFor('!document.getElementById("problem").hidden');
    const shown = await page.evaluate(`(() => ({ text: document.getElementById('problem').textContent,
      list: getComputedStyle(document.getElementById('list')).display !== 'none',
      screen: getComputedStyle(document.getElementById('main')).display,
      links: Array.from(document.querySelectorAll('#programs a'), a => a.getAttribute('href')) }))()`);
    assert.equal(shown.text, message, link);
    assert.ok(shown.list, `${link}: the program list is shown`);
    assert.equal(shown.screen, 'none', `${link}: no screen`);
    assert.equal(shown.links.length, await page.evaluate('window.DOS_PROGRAMS.length'));
    assert.equal(shown.links[0], `?program=${await page.evaluate('window.DOS_PROGRAMS[0].name')}` + (kept ? '&' + kept : ''),
                 `${link}: the first link`);
  }
  await page.navigate(`${origin}/?program=genola&speed=486&time=23:59:59`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  assert.ok(await page.evaluate('document.getElementById("problem").hidden'), 'a good link says nothing');
  await page.close();
});

test('The second builds show their own names in the tab and the bar', async () => {
  const page = await browser.newPage();
  for (const [program, title] of [['talven2', 'TALVEN 2'], ['summet2', 'SUMMET 2'], ['zorb2', 'CAPTAIN ZORB 2'],
                                  ['talven', 'TALVEN']]) {
    await page.navigate(`${origin}/?program=${program}`);
    await page.waitFor('window.dosPage.stats.frames > 0');
    assert.deepEqual(await page.evaluate('[document.title, document.getElementById("title").textContent]'),
                     [title, title], program);
  }
  await page.close();
});

test('GENOLA: the keys of its EGA script give the snapshot\'s pixels', async () => {
  await checkPixels('genola', 'tests/genola/e2e/ega.script', 16);
});

test('PELTON: the keys of its CGA script give the snapshot\'s pixels', async () => {
  await checkPixels('pelton', 'tests/pelton/e2e/cga.script', 3);
});

test('TORNIX: the mouse of its EGA menu script (the right button held over Computer Go) gives its pixels', async () => {
  await checkPixels('tornix', 'tests/tornix/e2e/menu_ega.script', 19);
});

// One whole move of every board game: the move drawn, and the reply where
// the time the browser takes does not choose it (a searched reply does).
// SUMMET has no mouse; TORNIX hides the pointer as it replays.
const WHOLE_MOVES = [
  ['talven', 'tests/talven/e2e/human_and_computer.script', 24, 'the move 32-28 by keys and the book\'s reply', true],
  ['quarn', 'tests/quarn/e2e/human_and_computer.script', 28, 'the move 11-15 by keys and the book\'s reply', true],
  ['belmor', 'tests/belmor/e2e/win.script', 28, 'two players: E5, then F5', true],
  ['summet', 'tests/summet/e2e/cursor_commands.script', 39, 'F5: Across takes B1', false],
  ['tornix', 'tests/tornix/e2e/gamefile_ega.script', 29, 'the first move a game file replays', false, ['six.tgf']],
];
for (const [program, script, lines, what, pointer, files = []] of WHOLE_MOVES) {
  test(`${program.toUpperCase()}: one whole move (${what}) gives the headless pixels`, async () => {
    await checkPixels(program, script, lines, { pointer: pointer ? POINTER_AT_START : null,
                                               files: files.map(f => join(ROOT, 'tests', program, 'e2e/files', f)) });
  });
}

test('A key typed reaches the program: GENOLA\'s E leaves the title for EGA', async () => {
  const page = await openProgram('genola');
  await sleep(500);
  const before = await page.evaluate('[canvas.width, canvas.height, window.dosPage.stats.frames]');
  await page.key(browserKey('e'));
  await page.waitFor('window.dosPage.stats.keyLatencyMs.length > 0');
  await sleep(500);
  const now = await page.evaluate('[canvas.width, canvas.height, window.dosPage.stats.frames]');
  assert.ok(now[2] > before[2], 'frames drawn after the key');
  const dir = runHeadless('genola', ['wait 0.5s', 'key e', 'wait 0.5s', 'snap e.png'], 'genola-key');
  const png = readPng(join(dir, 'e.png'));
  assert.deepEqual(now.slice(0, 2), [png.width, png.height]);
  await page.close();
});

function speakerLog(dir) {
  return readFileSync(join(dir, 'speaker.log'), 'utf8').trim().split('\n')
    .map(l => l.split(' ')).map(f => f[1] === 'on' ? `on ${f[2]}` : 'off');
}

for (const program of ['genola', 'pelton']) {
  test(`${program.toUpperCase()}: the start chime's speaker changes reach the audio graph`, async () => {
    const expected = speakerLog(runHeadless(program, ['wait 1.5s'], program + '-chime'));
    assert.ok(expected.length > 0, 'the program sounds at start');
    const page = await openProgram(program);
    await page.waitFor(`window.dosPage.speakerLog().length >= ${expected.length}`);
    await sleep(300);
    assert.deepEqual(await page.evaluate('window.dosPage.speakerLog()'), expected);
    assert.ok(await page.evaluate('window.dosPage.stats.audioPeak') > 0.05, 'the rendered samples sound');
    await page.close();
  });
}

test('GENOLA\'s saved tile file survives a reload', async () => {
  const script = join(ROOT, 'tests/genola/e2e/save_tiles.script');
  const { steps, kept } = scriptSteps(script);
  const dir = runHeadless('genola', [...kept, 'wait 1s'], 'genola-save');
  const saved = readFileSync(join(dir, 'mini.tmp'));
  const page = await openProgram('genola');
  await play(page, steps);
  await page.waitFor('window.dosPage.stats.filesSaved > 0');
  await page.navigate(`${origin}/?program=genola&scale=1`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  assert.deepEqual(await page.evaluate('window.dosPage.files()'), ['mini.tmp']);
  const bytes = await page.evaluate('Array.from(Module.dosFS.readFile(Module.dosHome + "/mini.tmp"))');
  assert.deepEqual(Buffer.from(bytes), saved);
  assert.equal(await page.evaluate('document.getElementById("files").value'), 'mini.tmp');
  await page.close();
});

// Puts these files in the page's upload control, as a player choosing them.
async function uploadFiles(page, files) {
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#upload' });
  await page.send('DOM.setFileInputFiles', { nodeId, files });
}

test('A file uploaded through the page\'s control is a DOS file after a reload', async () => {
  const file = join(work, 'GAME1.TGF');
  const bytes = Buffer.from(Array.from({ length: 300 }, (_, i) => (i * 7) & 0xFF));
  writeFileSync(file, bytes);
  const page = await openProgram('tornix');
  const saves = await page.evaluate('window.dosPage.stats.filesSaved');
  await uploadFiles(page, [file]);
  await page.waitFor(`window.dosPage.stats.filesSaved > ${saves}`);
  await page.navigate(`${origin}/?program=tornix`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  assert.ok((await page.evaluate('window.dosPage.files()')).includes('GAME1.TGF'));
  const stored = await page.evaluate('Array.from(Module.dosFS.readFile(Module.dosHome + "/GAME1.TGF"))');
  assert.deepEqual(Buffer.from(stored), bytes);
  await page.close();
});

const fileBytes = (seed, i) => Buffer.from(Array.from({ length: 200 + 37 * i }, (_, k) => (k * seed + i * 11) & 0xFF));
const storedFiles = 'window.dosPage.dosFiles.settled().then(() => window.dosPage.files())';

// The bytes of a DOS file of the page's program.
async function dosFile(page, name) {
  return Buffer.from(await page.evaluate(`Array.from(Module.dosFS.readFile(Module.dosHome + '/' + ${JSON.stringify(name)}))`));
}

// Six files written through the FS as the program writes them, at once.
function writeSix(prefix, seed) {
  return `(() => {
    const FS = Module.dosFS;
    for (let i = 0; i < 6; i++) {
      const data = Uint8Array.from({ length: 200 + 37 * i }, (_, k) => (k * ${seed} + i * 11) & 0xFF);
      const s = FS.open(Module.dosHome + '/${prefix}' + i + '.TGF', 'w');
      FS.write(s, data.subarray(0, 100), 0, 100, 0);
      FS.write(s, data.subarray(100), 0, data.length - 100, 100);
      FS.close(s);
    }
    return window.dosPage.dosFiles.settled().then(() => window.dosPage.dosFiles.stats.maxInFlight);
  })()`;
}

test('Two tabs of one program write different files at once; a third sees every file byte for byte', async () => {
  const [a, b] = [await browser.newPage(), await browser.newPage()];
  for (const p of [a, b]) {
    await p.navigate(`${origin}/?program=quarn`);
    await p.waitFor('window.dosPage.stats.frames > 0');
  }
  const x = join(work, 'X.TGF'), y = join(work, 'Y.TGF');
  writeFileSync(x, fileBytes(3, 9));
  writeFileSync(y, fileBytes(5, 9));
  const inFlight = await Promise.all([a.evaluate(writeSix('A', 7)), b.evaluate(writeSix('B', 13)),
                                      uploadFiles(b, [x]), uploadFiles(a, [y])]);
  assert.deepEqual(inFlight.slice(0, 2), [1, 1], 'one store operation at a time in each tab');
  const all = [...[0, 1, 2, 3, 4, 5].flatMap(i => [`A${i}.TGF`, `B${i}.TGF`]), 'X.TGF', 'Y.TGF'].sort();
  // Each tab takes the other's files as they are stored.
  for (const p of [a, b]) await p.waitFor(`${storedFiles}.then(f => f.length === ${all.length})`);
  const c = await browser.newPage();
  await c.navigate(`${origin}/?program=quarn`);
  await c.waitFor('window.dosPage.stats.frames > 0');
  assert.deepEqual(await c.evaluate('window.dosPage.files()'), all);
  for (let i = 0; i < 6; i++) {
    assert.deepEqual(await dosFile(c, `A${i}.TGF`), fileBytes(7, i));
    assert.deepEqual(await dosFile(c, `B${i}.TGF`), fileBytes(13, i));
    assert.deepEqual(await dosFile(a, `B${i}.TGF`), fileBytes(13, i), 'tab A has B\'s file');
  }
  assert.deepEqual(await dosFile(c, 'X.TGF'), fileBytes(3, 9));
  assert.deepEqual(await dosFile(c, 'Y.TGF'), fileBytes(5, 9));
  // A delete removes that file only, in every tab; a file rewritten in one
  // tab replaces the older copy in the others.
  await a.evaluate('window.dosPage.dosFiles.unlinkFile("A0.TGF")');
  await b.evaluate(`window.dosPage.dosFiles.write("X.TGF", Uint8Array.from([1, 2, 3]))`);
  const left = all.filter(n => n !== 'A0.TGF');
  for (const p of [a, b, c]) await p.waitFor(`${storedFiles}.then(f => f.join() === ${JSON.stringify(left.join())})`);
  for (const p of [a, c]) await p.waitFor(`Module.dosFS.readFile(Module.dosHome + '/X.TGF').join() === '1,2,3'`);
  const d = await browser.newPage();
  await d.navigate(`${origin}/?program=quarn`);
  await d.waitFor('window.dosPage.stats.frames > 0');
  assert.deepEqual(await d.evaluate('window.dosPage.files()'), left);
  assert.deepEqual(await dosFile(d, 'X.TGF'), Buffer.from([1, 2, 3]));
  for (const p of [a, b, c, d]) await p.close();
});

test('Export gives all files as one zip; an import replaces a newer file only when the player says so', async () => {
  const page = await openProgram('belmor');
  await page.evaluate(`(() => { const f = window.dosPage.dosFiles;
    f.write('KEEP.TXT', new TextEncoder().encode('mine, newer'));
    f.write('GAME.TGF', Uint8Array.from({ length: 1000 }, (_, i) => (i * 31) & 0xFF)); return f.settled(); })()`);
  await page.click('#file-menu summary');
  await page.click('#export');
  const exported = Buffer.from(await page.evaluate('Array.from(window.dosPage.lastExport)'));
  const zip = join(work, 'export.zip');
  writeFileSync(zip, exported);
  execFileSync('unzip', ['-tq', zip]);
  assert.deepEqual(execFileSync('unzip', ['-Z1', zip], { encoding: 'utf8' }).trim().split('\n'), ['GAME.TGF', 'KEEP.TXT']);
  assert.equal(execFileSync('unzip', ['-p', zip, 'KEEP.TXT'], { encoding: 'utf8' }), 'mine, newer');
  assert.deepEqual(execFileSync('unzip', ['-p', zip, 'GAME.TGF']), await dosFile(page, 'GAME.TGF'));
  // An archive made elsewhere (deflated), its KEEP.TXT from 2001.
  const dir = mkdtempSync(join(work, 'zip-'));
  writeFileSync(join(dir, 'KEEP.TXT'), 'theirs, older');
  writeFileSync(join(dir, 'NEW.TGF'), Buffer.alloc(5000, 'ab'));
  execFileSync('touch', ['-d', '2001-02-03 04:05:06', join(dir, 'KEEP.TXT')]);
  execFileSync('zip', ['-q', '-9', 'in.zip', 'KEEP.TXT', 'NEW.TGF'], { cwd: dir });
  for (const answer of [false, true]) {
    page.dialogAnswer = answer;
    const asked = page.dialogs.length;
    await uploadFiles(page, [join(dir, 'in.zip')]);
    await page.waitFor('/^Imported/.test(document.getElementById("status").textContent)');
    await page.evaluate('document.getElementById("status").textContent = ""');
    assert.equal(page.dialogs.length, asked + 1, 'the player is asked');
    assert.match(page.dialogs[asked], /KEEP\.TXT/);
    assert.doesNotMatch(page.dialogs[asked], /NEW\.TGF/);
    assert.equal((await dosFile(page, 'KEEP.TXT')).toString(), answer ? 'theirs, older' : 'mine, newer');
    assert.deepEqual(await dosFile(page, 'NEW.TGF'), Buffer.alloc(5000, 'ab'));
  }
  await page.evaluate('window.dosPage.dosFiles.settled()');
  await page.navigate(`${origin}/?program=belmor`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  assert.deepEqual(await page.evaluate('window.dosPage.files()'), ['GAME.TGF', 'KEEP.TXT', 'NEW.TGF']);
  assert.equal((await dosFile(page, 'KEEP.TXT')).toString(), 'theirs, older');
  await page.close();
});

test('The page keeps the programs\' keys from the browser and the right button from its menu', async () => {
  const page = await openProgram('genola');
  const prevented = await page.evaluate(`(() => {
    const keys = [['F1', 'F1'], ['F5', 'F5'], ['F10', 'F10'], ['Tab', 'Tab'], ['Backspace', 'Backspace'],
                  ['KeyC', 'c', true], ['Numpad7', '7'], ['F11', 'F11'], ['F12', 'F12']];
    const out = {};
    for (const [code, key, ctrlKey] of keys) {
      const e = new KeyboardEvent('keydown', { code, key, ctrlKey: !!ctrlKey, cancelable: true, bubbles: true });
      dispatchEvent(e);
      out[(ctrlKey ? 'Ctrl+' : '') + code] = e.defaultPrevented;
    }
    const menu = new MouseEvent('contextmenu', { cancelable: true, bubbles: true, button: 2 });
    document.getElementById('canvas').dispatchEvent(menu);
    out.contextmenu = menu.defaultPrevented;
    return out;
  })()`);
  assert.deepEqual(prevented, { F1: true, F5: true, F10: true, Tab: true, Backspace: true, 'Ctrl+KeyC': true,
                                Numpad7: true, F11: false, F12: false, contextmenu: true });
  await page.close();
});

test('The canvas keeps 4:3 in the page as it resizes, and Alt+Enter or the button goes full screen', async () => {
  const page = await browser.newPage();
  await page.navigate(`${origin}/?program=genola`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  const shape = `(() => { const a = document.getElementById('screen').getBoundingClientRect();
    const r = canvas.getBoundingClientRect();
    return { area: [a.width, a.height], css: [r.width, r.height], pixels: [canvas.width, canvas.height] }; })()`;
  for (const [width, height] of [[1000, 700], [600, 900]]) {
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
    // The largest 4:3 box in the area, drawn at its own size in device pixels.
    const fits = `(() => { const s = ${shape}; const w = Math.min(s.area[0], s.area[1] * 4 / 3);
      return s.area[0] === ${width} && Math.abs(s.css[0] - w) < 1 && Math.abs(s.css[1] - w * 3 / 4) < 1 &&
             s.pixels[0] === Math.round(s.css[0]) && s.pixels[1] === Math.round(s.css[1]); })()`;
    await page.waitFor(fits, 5000);
  }
  const altEnter = { key: 'Enter', code: 'Enter', keyCode: 13, modifiers: 1 };
  const full = 'document.fullscreenElement && document.fullscreenElement.id === "screen"';
  await page.key(altEnter);
  await page.waitFor(full);
  await page.key(altEnter);
  await page.waitFor('!document.fullscreenElement');
  await page.click('#fullscreen');
  await page.waitFor(full);
  await page.close();
});

// Figures, printed, never asserted.
test('figures: first frame, download size, CPU while waiting, key to screen', async () => {
  const lines = [];
  for (const program of ['genola', 'pelton']) {
    const page = await browser.newPage();
    await page.navigate(`${origin}/?program=${program}`);
    await page.waitFor('window.dosPage.stats.frames > 0');
    const first = await page.evaluate('window.dosPage.stats.firstFrameMs');
    const files = readdirSync(SITE).filter(f => f.startsWith(program + '.'));
    const bytes = files.reduce((n, f) => n + statSync(join(SITE, f)).size, 0);
    const gz = files.reduce((n, f) => n + gzipSync(readFileSync(join(SITE, f))).length, 0);
    await sleep(3000);
    const c0 = browserCpuSeconds(browser), w0 = Date.now();
    await sleep(5000);
    const c1 = browserCpuSeconds(browser), wall = (Date.now() - w0) / 1000;
    const tab = (c1[0] - c0[0]) / wall * 100, all = (c1[1] - c0[1]) / wall * 100;
    await page.close();
    lines.push(`${program}: first frame ${first.toFixed(0)} ms after navigation; download ${(bytes / 1024).toFixed(0)} KiB ` +
               `(${(gz / 1024).toFixed(0)} KiB gzipped); waiting for a key: the tab ${tab.toFixed(1)} % of a core, ` +
               `the whole browser ${all.toFixed(1)} %`);
  }
  // The first frame of five loads a program, with no kept session to offer
  // (the page keeps none as it goes).
  const firsts = await browser.newPage();
  const boards = ['talven', 'tornix', 'genola'];
  await firsts.navigate(`${origin}/`);
  await firsts.evaluate(`Promise.all(${JSON.stringify(boards)}.map(n => window.dosPage.sessions.forget(n)))`);
  for (const program of boards) {
    const ms = [];
    for (let i = 0; i < 5; i++) {
      await firsts.navigate(`${origin}/?program=${program}`);
      await firsts.waitFor('window.dosPage.stats.frames > 0');
      ms.push(await firsts.evaluate(`(window.dosPage.ended = true, window.dosPage.sessions.forget('${program}'),
                                     window.dosPage.stats.firstFrameMs)`));
    }
    ms.sort((a, b) => a - b);
    lines.push(`${program}: first frame ${ms[2].toFixed(0)} ms median (${ms[0].toFixed(0)} to ${ms[4].toFixed(0)}, 5 loads in one tab)`);
  }
  await firsts.close();
  // E on GENOLA's title changes the screen at once: five loads, one key each.
  const page = await browser.newPage();
  const keys = [];
  let audio = 0, audioPath = '';
  for (let i = 0; i < 5; i++) {
    await page.navigate(`${origin}/?program=genola&scale=1`);
    await page.waitFor('window.dosPage.stats.frames > 0');
    await sleep(300);
    await page.key(browserKey('e'));
    await page.waitFor('window.dosPage.stats.keyLatencyMs.length > 0');
    // The key started the sound: its path is known once its module loaded.
    await page.waitFor('window.dosPage.stats.audioPath !== ""');
    const s = await page.evaluate('window.dosPage.stats');
    keys.push(s.keyLatencyMs[0]);
    audio = s.audioLatencyMs;
    audioPath = s.audioPath;
  }
  keys.sort((a, b) => a - b);
  lines.push(`genola: key to canvas ${keys[2].toFixed(1)} ms median, ${keys[4].toFixed(1)} ms at most (5 keys), ` +
             `then up to one display refresh; audio latency ${audio.toFixed(1)} ms ` +
             `(${audioPath}: the blocks rendered ahead, the graph's quantum or block, and the context's own)`);
  await page.close();
  console.log(lines.join('\n'));
});

// --- Touch screens -------------------------------------------------------

const PHONES = { portrait: [390, 844], landscape: [844, 390] };

// A page as a phone shows it, touch only, the program started from a link.
async function openPhone(program, [width, height], query = '') {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 3, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.navigate(`${origin}/?program=${program}&time=${START_TIME}&speed=max${query}`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  return page;
}

async function rectOf(page, selector) {
  return page.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height }; })()`);
}

async function touch(page, x, y, holdMs = 60) {
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(holdMs);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The key bar's button of a script's key (`e`, `SPACE`, `4` on the pad, `F3`, `+`).
function keyButton(name) {
  const named = { ESC: [27, 1], SPACE: [32, 0x39], ENTER: [13, 0x1C] };
  const pad = { 7: 0, 8: 1, 9: 2, 4: 3, 6: 5, 1: 6, 2: 7, 3: 8 };
  if (name in pad) return `#pad button[data-pad="${pad[name]}"]`;
  let m;
  const [ascii, scan] = named[name] || ((m = /^F(\d+)$/.exec(name)) ? [0, 0x3A + Number(m[1])]
    : name === 'y' ? [121, 0x15] : name === 'n' ? [110, 0x31] : name === '+' ? [43, 0x0D] : name === '-' ? [45, 0x0C]
    : [name.charCodeAt(0), 0]);
  return `#keys button[data-ascii="${ascii}"][data-scan="${scan}"]`;
}

async function tapKey(page, name) {
  await tapButton(page, keyButton(name), name);
}

async function tapButton(page, selector, name) {
  const found = await page.evaluate(`(() => { const b = document.querySelector(${JSON.stringify(selector)});
    if (!b) return false; b.scrollIntoView({ block: 'nearest' }); return true; })()`);
  assert.ok(found, `the key bar has ${name}`);
  const r = await rectOf(page, selector);
  await touch(page, r.x + r.w / 2, r.y + r.h / 2);
}

// The page position of a mode pixel's centre on the scaled canvas.
async function onCanvas(page, x, y) {
  const r = await rectOf(page, '#canvas');
  const [w, h] = await page.evaluate('(f => [f.w, f.h])(window.dosPage.frame())');
  return [r.x + (x + 0.5) * r.w / w, r.y + (y + 0.5) * r.h / h];
}

// Plays a script's steps by taps: keys on the key bar, a left click as a
// tap, the right button held as a long press (lifted at the next "none").
async function playByTaps(page, steps) {
  let held = false;
  for (const s of steps) {
    if (s.key) await tapKey(page, s.key);
    else if (s.mouse) {
      const [x, y] = await onCanvas(page, s.mouse[0], s.mouse[1]);
      if (s.mouse[2] === 1) await touch(page, x, y);
      else if (s.mouse[2] === 2) {
        await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
        held = true;
        await sleep(700);
      } else if (held) {
        await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        held = false;
      }
    } else await sleep(s.wait);
  }
}

// Waits until the host's frame is the snapshot's (inside `region` [x0, y0,
// x1, y1] when given), outside the pointer's box at `pointer`; the pixels
// that differed at the closest look.
async function matchFrame(page, png, pointer, { timeoutMs = MATCH_TIMEOUT_MS, region = null } = {}) {
  const reference = png.rgb.toString('base64');
  const box = pointer ? [pointer[0], pointer[1], pointer[0] + POINTER_W, pointer[1] + POINTER_H] : [0, 0, 0, 0];
  const [rx0, ry0, rx1, ry1] = region || [0, 0, png.width, png.height];
  const end = Date.now() + timeoutMs;
  let best = Infinity;
  for (;;) {
    const diff = await page.evaluate(`(() => {
      const ref = Uint8Array.from(atob(${JSON.stringify(reference)}), c => c.charCodeAt(0));
      const f = window.dosPage.frame(), [bx0, by0, bx1, by1] = ${JSON.stringify(box)};
      if (f.w !== ${png.width} || f.h !== ${png.height}) return Infinity;
      let diff = 0;
      for (let p = 0; p < f.w * f.h; p++) {
        const x = p % f.w, y = (p - x) / f.w;
        if (x >= bx0 && x < bx1 && y >= by0 && y < by1) continue;
        if (x < ${rx0} || x >= ${rx1} || y < ${ry0} || y >= ${ry1}) continue;
        const v = f.pixels[p];
        if ((v >> 16 & 255) !== ref[3 * p] || (v >> 8 & 255) !== ref[3 * p + 1] || (v & 255) !== ref[3 * p + 2]) diff++;
      }
      return diff;
    })()`);
    best = Math.min(best, diff ?? Infinity);
    if (best === 0 || Date.now() > end) return best;
    await sleep(200);
  }
}

// The key bar and the toolbar beside the screen, never over it, all inside the page.
async function checkLayout(page, [width, height], orientation) {
  const [canvas, keys, bar] = [await rectOf(page, '#canvas'), await rectOf(page, '#keys'), await rectOf(page, '#bar')];
  const apart = (a, b) => a.x + a.w <= b.x + 0.5 || b.x + b.w <= a.x + 0.5 || a.y + a.h <= b.y + 0.5 || b.y + b.h <= a.y + 0.5;
  assert.ok(keys.w > 0 && keys.h > 0, 'the key bar is shown');
  assert.ok(apart(canvas, keys), `${orientation}: the keys do not cover the screen`);
  assert.ok(apart(canvas, bar), `${orientation}: the toolbar does not cover the screen`);
  for (const r of [canvas, keys, bar]) assert.ok(r.x >= 0 && r.y >= 0 && r.x + r.w <= width + 0.5 && r.y + r.h <= height + 0.5);
  assert.ok(bar.h < 60, `${orientation}: the toolbar keeps to one line (${bar.h} px)`);
  assert.ok(Math.abs(canvas.w / canvas.h - 4 / 3) < 0.01);
  if (orientation === 'portrait') {
    assert.ok(Math.abs(canvas.w - width) < 1, 'the screen takes the full width');
    assert.ok(keys.y >= canvas.y + canvas.h - 0.5, 'the keys below it');
  } else {
    assert.ok(keys.x >= canvas.x + canvas.w - 0.5, 'the keys beside it');
    assert.ok(canvas.h > height * 0.75, 'the screen takes most of the height');
  }
}

for (const [orientation, size] of Object.entries(PHONES)) {
  test(`Touch, ${orientation}: the key bar answers the prompt with its letters and never covers the screen`, async () => {
    const page = await openPhone('tornix', size);
    await page.waitFor('document.querySelectorAll("#command-keys button").length === 4');
    assert.deepEqual(await page.evaluate('Array.from(document.querySelectorAll("#command-keys button"), b => b.textContent)'),
                     ['t', 'c', 'e', 'v']);
    await checkLayout(page, size, orientation);
    const frames = await page.evaluate('window.dosPage.stats.frames');
    await tapKey(page, 'e');
    // The prompt took its letter: its keys go, the notice's pages follow.
    await page.waitFor('document.querySelectorAll("#command-keys button").length === 0');
    await page.waitFor(`window.dosPage.stats.frames > ${frames}`);
    await checkLayout(page, size, orientation);
    await page.close();
  });
}

// The computer's replies depend on the time it takes in the browser, so the
// game's end is the check: "Hit ESC.." where the headless game shows it.
test('Touch: TORNIX played to its end by taps, on the key bar and the board', async () => {
  const lines = ['wait 0.5s', 'key e', 'wait 2s', 'key SPACE', 'wait 2s', 'key SPACE', 'wait 1s', 'type "++"', 'key SPACE',
                 'wait 1s', 'type "-----"', 'key 4', 'key ENTER', 'wait 3s', 'mouse 164 83 left', 'wait 0.2s',
                 'mouse 164 83 none', 'wait 4s', 'key F3', 'wait 120s'];
  const script = join(work, 'tornix-taps.script');
  writeFileSync(script, lines.join('\n') + '\n');
  const { steps } = scriptSteps(script);
  const png = readPng(join(runHeadless('tornix', [...lines, 'snap end.png'], 'tornix-taps'), 'end.png'));
  const page = await openPhone('tornix', PHONES.portrait);
  await playByTaps(page, steps.filter(s => !(s.wait > 10000)));
  const hitEsc = [59 * 8, 7 * 14, 68 * 8, 8 * 14];  // row 8, columns 60 to 68
  assert.equal(await matchFrame(page, png, null, { timeoutMs: 120000, region: hitEsc }), 0, 'the game\'s end: "Hit ESC.."');
  assert.ok(await page.evaluate('document.querySelectorAll("#pad button").length') === 9, 'the pad is shown');
  await page.close();
});

test('Touch: a long press on BELMOR\'s board holds the right button, opening its menu; lifting chooses', async () => {
  const start = ['wait 0.5s', 'key e', 'wait 2s', 'key SPACE', 'wait 2s', 'key SPACE', 'wait 1s', 'key SPACE', 'wait 1s'];
  const open = readPng(join(runHeadless('belmor', [...start, 'mouse 40 75 right', 'wait 0.5s', 'snap menu.png'],
                                        'belmor-menu'), 'menu.png'));
  const chosen = readPng(join(runHeadless('belmor', [...start, 'mouse 40 75 right', 'wait 0.5s', 'mouse 40 75 none',
                                                     'wait 2s', 'snap about.png'], 'belmor-about'), 'about.png'));
  const script = join(work, 'belmor-press.script');
  writeFileSync(script, start.join('\n') + '\n');
  const page = await openPhone('belmor', PHONES.landscape);
  await playByTaps(page, scriptSteps(script).steps);
  const [x, y] = await onCanvas(page, 40, 75);
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  // The menu's box (the board's cursor blinks beside it).
  assert.equal(await matchFrame(page, open, [40, 75], { region: [0, 0, 180, 115] }), 0, 'the menu open, About.. marked');
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.equal(await matchFrame(page, chosen, null), 0, 'About.. chosen');
  await page.close();
});

test('After a first visit the page and the program played start with the server stopped', async () => {
  const own = await serve(SITE);  // an origin of its own: its service worker and cache
  const at = `http://127.0.0.1:${own.address().port}`;
  const page = await browser.newPage();
  await page.navigate(`${at}/?program=genola`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  await page.waitFor(`navigator.serviceWorker.ready.then(() => caches.keys())
    .then(keys => Promise.all(keys.map(k => caches.open(k).then(c => c.match('${at}/genola.wasm')))))
    .then(found => found.some(Boolean))`);
  await new Promise(resolve => { own.close(resolve); own.closeAllConnections(); });
  await page.navigate(`${at}/?program=genola`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  await page.navigate(`${at}/`);
  assert.ok(await page.evaluate('document.querySelectorAll("#programs a").length') > 0, 'the list, offline');
  const manifest = await page.evaluate(`caches.match('${at}/manifest.webmanifest').then(r => r.json())`);
  assert.equal(manifest.start_url, './');
  assert.ok(manifest.shortcuts.some(s => s.url === './?program=genola' && s.icons[0].src === 'icon-genola.svg'));
  await page.close();
});

test('The speaker plays in an audio worklet, or where there is none in the script processor; the mute button', async () => {
  const expected = speakerLog(runHeadless('pelton', ['wait 1.5s'], 'pelton-paths'));
  for (const [path, setup] of [['worklet', ''], ['script', 'delete window.AudioWorkletNode; ' +
      'Object.defineProperty(BaseAudioContext.prototype, "audioWorklet", { get: () => undefined });']]) {
    const page = await browser.newPage();
    if (setup) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: setup });
    await page.navigate(`${origin}/?scale=1&time=${START_TIME}&speed=max`);
    await page.click('#programs a[href*="program=pelton&"]');
    await page.waitFor('window.dosPage.stats.frames > 0');
    await page.waitFor(`window.dosPage.speakerLog().length >= ${expected.length}`);
    await sleep(300);
    assert.equal(await page.evaluate('window.dosPage.stats.audioPath'), path);
    assert.deepEqual(await page.evaluate('window.dosPage.speakerLog()'), expected, path);
    assert.ok(await page.evaluate('window.dosPage.stats.audioPeak') > 0.05, `${path}: the samples sound`);
    const state = '[window.dosPage.audio.gain.gain.value, document.getElementById("mute").getAttribute("aria-pressed")]';
    assert.deepEqual(await page.evaluate(state), [1, 'false']);
    await page.click('#mute');
    assert.deepEqual(await page.evaluate(state), [0, 'true']);
    const blocks = await page.evaluate('window.dosPage.stats.audioBlocks');
    await page.key(browserKey('SPACE'));  // muted, the speaker still renders
    await page.waitFor(`window.dosPage.stats.audioBlocks > ${blocks}`);
    await page.click('#mute');
    assert.deepEqual(await page.evaluate(state), [1, 'false']);
    await page.close();
  }
});

const PAD_BUTTONS = { up: 12, down: 13, left: 14, right: 15 };

// A gamepad the test moves: navigator.getGamepads() gives it once connected.
const SCRIPTED_GAMEPAD = `(() => {
  const pad = { id: 'scripted', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  navigator.getGamepads = () => [pad];
  window.scriptedPad = pad;
  window.scriptedKeys = [];
})()`;

test('A scripted gamepad: bombs for PELTON, moves and shots for CAPTAIN ZORB, cursor, ENTER and ESC for the board games',
     async () => {
  const cases = [
    // program, what the pad does, the DOS keys [ASCII, scan] the page passes
    ['pelton', [['button', 3]], [[32, 0x39]]],
    ['pelton', [['button', 0], ['button', 0, false], ['button', 0]], [[32, 0x39], [32, 0x39]]],
    ['zorb', [['button', PAD_BUTTONS.right]], [[0, 0x4D]]],
    ['zorb', [['axes', [-1, -1]]], [[0, 0x47]]],
    ['zorb', [['button', 0], ['button', PAD_BUTTONS.up]], [[56, 0x48]]],  // held A: shoot up
    ['belmor', [['button', PAD_BUTTONS.down], ['button', PAD_BUTTONS.down, false], ['button', 0], ['button', 1]],
     [[0, 0x50], [13, 0x1C], [27, 0x01]]],
    ['tornix', [['axes', [0.9, 0.8]]], [[0, 0x51]]],
  ];
  for (const [program, moves, keys] of cases) {
    const page = await browser.newPage();
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: SCRIPTED_GAMEPAD });
    await page.navigate(`${origin}/?program=${program}&speed=max`);
    await page.waitFor('window.dosPage.stats.frames > 0');
    await page.evaluate(`(() => { const page = window.dosPage, push = page.push;
      page.push = e => { if (e[0] === 5) window.scriptedKeys.push([e[1], e[2]]); push.call(page, e); };
      dispatchEvent(new Event('gamepadconnected')); })()`);
    for (const [what, value, on = true] of moves) {
      await page.evaluate(what === 'button' ? `scriptedPad.buttons[${value}].pressed = ${on}`
                                            : `scriptedPad.axes = ${JSON.stringify([...value, 0, 0])}`);
      await sleep(80);  // a few reads, less than the repeat's delay
    }
    assert.deepEqual(await page.evaluate('window.scriptedKeys'), keys, `${program}: ${JSON.stringify(moves)}`);
    await page.close();
  }
});

// The host's frame as a snapshot ({ width, height, rgb }).
async function frameShot(page) {
  const f = await page.evaluate('(f => ({ w: f.w, h: f.h, p: Array.from(f.pixels) }))(window.dosPage.frame())');
  const rgb = Buffer.alloc(f.w * f.h * 3);
  f.p.forEach((v, i) => { rgb[3 * i] = v >> 16 & 255; rgb[3 * i + 1] = v >> 8 & 255; rgb[3 * i + 2] = v & 255; });
  return { width: f.w, height: f.h, rgb };
}

// The pixels of two snapshots that differ, outside the pointer's box at `pointer`.
function pixelsApart(a, b, pointer = null) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  const box = (x, y) => pointer && x >= pointer[0] && x < pointer[0] + POINTER_W && y >= pointer[1] && y < pointer[1] + POINTER_H;
  let diff = 0;
  for (let p = 0; p < a.width * a.height; p++) {
    const x = p % a.width, y = (p - x) / a.width;
    if (!box(x, y) && a.rgb.compare(b.rgb, 3 * p, 3 * p + 3, 3 * p, 3 * p + 3) !== 0) diff++;
  }
  return diff;
}

// Replays a session headless in a folder of its own (then the `checks`
// lines); the folder, holding its last screen as end.png.
function replayInFolder(program, session, name, checks = []) {
  const dir = mkdtempSync(join(work, name + '-'));
  writeFileSync(join(dir, 'shared.session'), session + [...checks, 'snap end.png'].join('\n') + '\n');
  execFileSync(join(NATIVE, 'games', program, program), ['--headless', '--script', 'shared.session'], { cwd: dir });
  return dir;
}

// The last screen of a session's headless replay.
function replayHeadless(program, session, name, checks = []) {
  return readPng(join(replayInFolder(program, session, name, checks), 'end.png'));
}

test('Play, close the page, come back: the kept session resumes to the same screen; the shared recording replays headless', async () => {
  const link = `${origin}/?program=tornix&time=${START_TIME}&speed=max`;
  const page = await browser.newPage();
  await page.navigate(link);
  await page.waitFor('window.dosPage.stats.frames > 0');
  for (const k of ['e', 'SPACE', 'SPACE', 'SPACE', '4', 'ENTER']) {
    await sleep(1500);
    await page.key(browserKey(k));
  }
  // The computer's reply, then the board waits for the next move: the
  // session kept since then ends on the screen it shows.
  await sleep(6000);
  const kept = await page.evaluate('window.dosPage.stats.sessionsKept');
  await page.waitFor(`window.dosPage.stats.sessionsKept > ${kept}`);
  const before = await frameShot(page);
  // What the "Share recording" button offers for download.
  const shared = await page.evaluate(`new Promise(resolve => {
    const page = window.dosPage;
    page.offer = bytes => resolve(new TextDecoder().decode(bytes));
    document.getElementById('share').click();
  })`);
  await page.close();
  const again = await browser.newPage();
  again.dialogAnswer = true;
  await again.navigate(link);
  await again.waitFor('window.dosPage.stats.resumedMs > 0', 60000);
  assert.equal(again.dialogs.length, 1, 'the page offers to resume');
  assert.match(again.dialogs[0], /TORNIX session/);
  assert.equal(await matchFrame(again, before, POINTER_AT_START), 0, 'the screen as it was');
  console.log(`resumed in ${(await again.evaluate('window.dosPage.stats.resumedMs')).toFixed(0)} ms`);
  await again.close();
  // The recording, as "Share recording" gives it, replays headless to that screen.
  assert.equal(pixelsApart(replayHeadless('tornix', shared, 'shared'), before, POINTER_AT_START), 0,
               'the headless replay\'s pixels that differ');
});

test('A resumed session\'s replayed part writes no file: GENOLA\'s tile file, deleted since, stays deleted', async () => {
  const link = `${origin}/?program=genola&time=${START_TIME}&speed=max`;
  const page = await browser.newPage();
  await page.navigate(link);
  await page.waitFor('window.dosPage.stats.frames > 0');
  const { steps } = scriptSteps(join(ROOT, 'tests/genola/e2e/save_tiles.script'));
  await play(page, steps);
  await page.waitFor(`window.dosPage.dosFiles.settled().then(() => window.dosPage.files().includes('mini.tmp'))`);
  await page.evaluate('window.dosPage.dosFiles.unlinkFile("mini.tmp")');
  await page.evaluate('window.dosPage.dosFiles.settled()');
  const again = await closeAndResume(page, link);
  await sleep(500);
  assert.deepEqual(await again.evaluate(storedFiles), [], 'no mini.tmp after the replay');
  assert.equal(await again.evaluate('window.dosPage.stats.filesSaved'), 0, 'nothing stored');
  await again.close();
});

test('Touch: the Keyboard button raises the device\'s keyboard; what it types reaches the program', async () => {
  const page = await openPhone('genola', PHONES.portrait);
  await page.waitFor('document.querySelectorAll("#command-keys button").length === 3');
  const r = await rectOf(page, '#keyboard');
  await touch(page, r.x + r.w / 2, r.y + r.h / 2);
  await page.waitFor('document.activeElement.id === "soft-input"');
  await page.send('Input.insertText', { text: 'e' });
  // The prompt took the letter: its keys go.
  await page.waitFor('document.querySelectorAll("#command-keys button").length === 0');
  assert.equal(await page.evaluate('document.getElementById("soft-input").value'), '');
  await page.close();
});

// The host's frame and the session to the same poll, taken together there:
// between two polls the program may draw for long (a level, say), and a
// session ends at a poll.
async function frameWithSession(page) {
  const got = await page.evaluate(`new Promise((resolve, reject) => {
    const page = window.dosPage;
    page.sessionAtPoll = session => {
      const f = page.frame();
      resolve({ w: f.w, h: f.h, p: Array.from(f.pixels), session });
    };
    if (!Module._web_session_at_next_poll()) reject(new Error('no program runs'));
  })`);
  const rgb = Buffer.alloc(got.w * got.h * 3);
  got.p.forEach((v, i) => { rgb[3 * i] = v >> 16 & 255; rgb[3 * i + 1] = v >> 8 & 255; rgb[3 * i + 2] = v & 255; });
  return { shot: { width: got.w, height: got.h, rgb }, session: got.session };
}

// The page's frame against the headless replay of its session (which checks
// the screen's CRC at its end mark, then the `checks`); the folder of the
// replay, with its text screen as screen.txt.
async function matchReplay(page, program, name, checks = []) {
  const { shot, session } = await frameWithSession(page);
  const dir = replayInFolder(program, session, name, [...checks, 'text screen.txt']);
  return { session, diff: pixelsApart(readPng(join(dir, 'end.png')), shot), dir };
}

// Closes the page once it has kept its session again and opens the link in
// a new one, which resumes the session.
async function closeAndResume(page, link, timeoutMs = 60000) {
  const kept = await page.evaluate('window.dosPage.stats.sessionsKept');
  await page.waitFor(`window.dosPage.stats.sessionsKept > ${kept}`);
  await page.close();
  const again = await browser.newPage();
  again.dialogAnswer = true;
  await again.navigate(link);
  await again.waitFor('window.dosPage.stats.resumedMs > 0', timeoutMs);
  return again;
}

// Each level is built from the tick count as it starts and the aliens draw
// on every tick, so the browser's level differs from run to run: the check
// is the headless host on the page's own session, taps and clock readings.
test('Touch: a CAPTAIN ZORB level played by taps on the pad and the keys gives the headless pixels for those taps',
     async () => {
  const page = await openPhone('zorb', PHONES.portrait);
  await page.waitFor('document.querySelectorAll("#command-keys button").length > 0');
  const start = ['e', 2000, 'SPACE', 2000, 'SPACE', 1000, 'SPACE', 3000];
  // Steps round the start, waits, and shots with the pad's NumLock on.
  const turns = ['4', '4', '7', 'SPACE', '6', '6', '6', '9', '3', '2', 'SPACE', '1', 'num', '8', '6', 'num', '2', '2', '4'];
  for (const s of [...start, ...turns.flatMap(t => [t, 400])]) {
    if (typeof s === 'number') await sleep(s);
    else if (s === 'num') await tapButton(page, '#num-lock', 'Num');
    else await tapKey(page, s);
  }
  assert.equal(await page.evaluate('document.getElementById("num-lock").getAttribute("aria-pressed")'), 'false');
  // Zorb may have been caught: the level starts again, its intro first.
  // Each look matches its replay; the last is in the level, with its
  // status line.
  let look;
  for (let n = 0; ; n++) {
    look = await matchReplay(page, 'zorb', 'zorb-taps');
    assert.equal(look.diff, 0, `look ${n}: the headless replay's pixels that differ`);
    if (readFileSync(join(look.dir, 'screen.txt'), 'latin1').slice(2, 8) === 'Score:') break;
    assert.ok(n < 20, 'the level\'s status line within ten seconds');
    await sleep(500);
  }
  await page.close();
  assert.equal((look.session.match(/^key /gm) || []).length, 4 + turns.filter(t => t !== 'num').length,
               'every tap reached the program as a key');
});

// The page's clock twenty times as fast: ten minutes of play in thirty seconds.
const FAST_CLOCK = `(() => {
  const now = performance.now.bind(performance), t0 = now();
  performance.now = () => t0 + (now() - t0) * 20;
})()`;

// The time to resume is printed, never asserted.
test('A 10-minute PELTON session resumes to the screen its headless replay shows', async () => {
  const link = `${origin}/?program=pelton&time=${START_TIME}&speed=max&scale=1`;
  const page = await browser.newPage();
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: FAST_CLOCK });
  await page.navigate(link);
  await page.waitFor('window.dosPage.stats.frames > 0');
  for (const k of ['e', 'SPACE', 'SPACE']) {
    await sleep(150);
    await page.key(browserKey(k));
  }
  // A bomb about every twenty seconds of the game's time.
  while (await page.evaluate('performance.now()') < 10 * 60 * 1000) {
    await sleep(1000);
    await page.key(browserKey('SPACE'));
  }
  const played = await page.evaluate('performance.now()');
  const again = await closeAndResume(page, link, 120000);
  assert.equal(again.dialogs.length, 1, 'the page offers to resume');
  const ms = await again.evaluate('window.dosPage.stats.resumedMs');
  const { session, diff } = await matchReplay(again, 'pelton', 'pelton-resumed');
  await again.close();
  console.log(`a PELTON session of ${(played / 60000).toFixed(1)} minutes ` +
              `(${(session.length / 1024).toFixed(0)} KiB) resumed in ${ms.toFixed(0)} ms`);
  assert.equal(diff, 0, 'the pixels that differ from the headless replay of the resumed session');
});

test('A bad look in the link says so above the program list, whose links leave it out', async () => {
  const page = await browser.newPage();
  for (const [link, look, kept] of [['?program=genola&look=tv&speed=max', 'tv', 'speed=max'], ['?look=CRT', 'CRT', ''],
                                    ['?program=tornix&scale=1&look=', '', 'scale=1']]) {
    await page.navigate(`${origin}/${link}`);
    await page.waitFor('!document.getElementById("problem").hidden');
    const shown = await page.evaluate(`(() => ({ text: document.getElementById('problem').textContent,
      screen: getComputedStyle(document.getElementById('main')).display,
      first: document.querySelector('#programs a').getAttribute('href') }))()`);
    assert.equal(shown.text, `The look "${look}" is not crt or plain; leave it out for plain.`, link);
    assert.equal(shown.screen, 'none', `${link}: no screen`);
    assert.equal(shown.first, `?program=${await page.evaluate('window.DOS_PROGRAMS[0].name')}` + (kept ? '&' + kept : ''),
                 `${link}: the first link`);
  }
  await page.close();
});

// The period look at the mode's own pixels, one canvas row a mode row (so
// no scanlines): the dot mask keeps one channel of each column whole
// (red, green, blue in turn) and 200/256 of the other two.
function withDotMask(png) {
  const rgb = Buffer.from(png.rgb);
  for (let p = 0; p < png.width * png.height; p++)
    for (let c = 0; c < 3; c++) if (p % png.width % 3 !== c) rgb[3 * p + c] = (rgb[3 * p + c] * 200) >> 8;
  return { ...png, rgb };
}

const lookShown = '[new URLSearchParams(location.search).get("look"), document.getElementById("look").getAttribute("aria-pressed")]';

test('look=crt draws the dot mask over the headless pixels, look=plain the pixels; the CRT button switches', async () => {
  const { steps, kept } = scriptSteps(join(ROOT, 'tests/genola/e2e/ega.script'), 16);
  const png = readPng(join(runHeadless('genola', [...kept, 'wait 1s', 'snap screen.png'], 'genola-look'), 'screen.png'));
  const masked = withDotMask(png);
  for (const look of ['crt', 'plain']) {
    const page = await browser.newPage();
    await page.navigate(`${origin}/?scale=1&time=${START_TIME}&speed=max&look=${look}`);
    await page.click('#programs a[href*="program=genola&"]');
    await page.waitFor('window.dosPage.stats.frames > 0');
    await play(page, steps);
    const [first, second] = look === 'crt' ? [masked, png] : [png, masked];
    assert.equal((await matchCanvas(page, first)).diff, 0, `look=${look}: the pixels that differ`);
    assert.deepEqual(await page.evaluate(lookShown), [look, String(look === 'crt')]);
    await page.click('#look');
    assert.equal((await matchCanvas(page, second)).diff, 0, `look=${look}, switched: the pixels that differ`);
    assert.deepEqual(await page.evaluate(lookShown), look === 'crt' ? [null, 'false'] : ['crt', 'true'],
                     'the link keeps the look');
    await page.click('#look');
    assert.equal((await matchCanvas(page, first)).diff, 0, `look=${look}, switched back: the pixels that differ`);
    await page.close();
  }
});

// The scanlines of a canvas three rows a mode row, as the window draws
// them: each row's gain from where it falls in its mode row, times the dot
// mask's, over the plain picture.
test('look=crt on a canvas three rows a mode row: scanlines and the dot mask over the plain picture', async () => {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', { width: 1400, height: 1200, deviceScaleFactor: 1, mobile: false });
  await page.navigate(`${origin}/?program=genola&time=${START_TIME}&speed=max`);
  await page.waitFor('window.dosPage.stats.frames > 0');
  await sleep(500);
  // The upper half: the prompt's cursor blinks below it.
  const grab = `(async () => {
    const frames = window.dosPage.stats.frames;
    while (window.dosPage.stats.frames < frames + 2) await new Promise(r => requestAnimationFrame(r));
    const h = canvas.height >> 1;
    return { w: canvas.width, h: canvas.height, src: window.dosPage.frame().h,
             px: Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, h).data) };
  })()`;
  const plain = await page.evaluate(grab);
  await page.click('#look');
  const crt = await page.evaluate(grab);
  await page.click('#look');
  assert.deepEqual((await page.evaluate(grab)).px, plain.px, 'the plain picture again');
  const perLine = plain.h / plain.src, strength = Math.min(1, Math.max(0, (perLine - 1.5) / 1.5));
  assert.ok(perLine >= 3, `${plain.h} canvas rows for ${plain.src} mode rows`);
  let wrong = 0, dimmed = 0;
  for (let y = 0; y < plain.px.length / 4 / plain.w; y++) {
    const at = (y + 0.5) / perLine, edge = Math.abs(at - Math.floor(at) - 0.5) * 2;
    const gain = Math.round(256 - strength * (256 - 150) * edge * edge);
    if (gain < 256) dimmed++;
    for (let x = 0; x < plain.w; x++) {
      for (let c = 0; c < 3; c++) {
        const i = 4 * (y * plain.w + x) + c;
        if (crt.px[i] !== (plain.px[i] * ((gain * (x % 3 === c ? 256 : 200)) >> 8)) >> 8) wrong++;
      }
    }
  }
  assert.ok(dimmed > 0, 'rows between mode rows are dimmed');
  assert.equal(wrong, 0, 'channels that differ from the plain picture under the look');
  await page.close();
});

test('The manifest\'s icons and the page\'s apple-touch-icon load at the sizes they give', async () => {
  const page = await browser.newPage();
  await page.navigate(`${origin}/`);
  const manifest = await page.evaluate('fetch("manifest.webmanifest").then(r => r.json())');
  const touch = await page.evaluate('document.querySelector("link[rel=apple-touch-icon]").getAttribute("href")');
  const icons = [...manifest.icons, ...manifest.shortcuts.flatMap(s => s.icons),
                 { src: touch, sizes: '180x180', type: 'image/png' }];
  const pngs = manifest.icons.filter(i => i.type === 'image/png');
  assert.deepEqual(pngs.map(i => [i.sizes, i.purpose]), [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
  for (const s of manifest.shortcuts) assert.ok(s.icons.some(i => i.type === 'image/png' && i.sizes === '96x96'), s.name);
  for (const icon of icons) {
    const loaded = await page.evaluate(`new Promise(resolve => {
      const img = new Image();
      img.onload = () => resolve([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => resolve(null);
      img.src = ${JSON.stringify(icon.src)};
    })`);
    assert.ok(loaded, `${icon.src} loads`);
    if (icon.sizes !== 'any') assert.equal(loaded.join('x'), icon.sizes, icon.src);
    const head = readFileSync(join(SITE, icon.src)).subarray(0, 8);
    assert.equal(head.toString('latin1', 1, 4) === 'PNG', icon.type === 'image/png', `${icon.src} is a ${icon.type}`);
  }
  // The maskable icon's design keeps inside the circle a platform may cut it to.
  const maskable = readPng(join(SITE, pngs[2].src)), n = maskable.width;
  let outside = 0;
  for (let p = 0; p < n * n; p++) {
    const x = p % n + 0.5 - n / 2, y = Math.floor(p / n) + 0.5 - n / 2;
    if (Math.hypot(x, y) > 0.4 * n && maskable.rgb.readUIntBE(3 * p, 3) !== maskable.rgb.readUIntBE(0, 3)) outside++;
  }
  assert.equal(outside, 0, 'pixels beyond the safe circle that are not paper');
  await page.close();
});

test('The service worker keeps every icon of the manifest and the apple-touch-icon as it installs', async () => {
  const own = await serve(SITE);  // an origin of its own: its service worker and cache
  const at = `http://127.0.0.1:${own.address().port}`;
  const page = await browser.newPage();
  await page.navigate(`${at}/`);
  // A worker that fails to install is never ready.
  assert.ok(await page.evaluate(`Promise.race([navigator.serviceWorker.ready.then(() => true),
    new Promise(resolve => setTimeout(() => resolve(false), 10000))])`), 'the service worker installed');
  const missing = await page.evaluate(`fetch('manifest.webmanifest').then(r => r.json()).then(m => {
    const srcs = [...m.icons, ...m.shortcuts.flatMap(s => s.icons)].map(i => i.src);
    srcs.push(document.querySelector('link[rel=apple-touch-icon]').getAttribute('href'));
    return Promise.all(srcs.map(src => caches.match(new URL(src, location.href).href).then(r => r ? '' : src)));
  }).then(found => found.filter(Boolean))`);
  assert.deepEqual(missing, []);
  await page.close();
  await new Promise(resolve => { own.close(resolve); own.closeAllConnections(); });
});
