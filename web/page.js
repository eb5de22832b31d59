// The page: the program list, then one program on the canvas. The host
// (platform/web) takes the page's events from `queue` as it waits or polls.
'use strict';
performance.mark('dos: page script');

const EVENT_KEY = 1, EVENT_MOUSE = 2, EVENT_RESIZE = 3, EVENT_DOS_KEY = 5;
const MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_SYSTEM = 8, MOD_NUM_LOCK = 16;
const MOUSE_SPAN = 65536;      // pointer positions as a fraction of the canvas
const AUDIO_BLOCK = 512;       // samples an audio callback renders
const AUDIO_REST_MS = 2000;    // silence this long suspends the audio context
const RENDER_QUANTUM = 128;     // frames of one worklet call
const WORKLET_BLOCKS_AHEAD = 3; // blocks the worklet holds: the page renders between its yields
const PASSED_KEYS = new Set(['F11', 'F12']);  // left to the browser
const LONG_PRESS_MS = 450;     // a finger held this long on the screen holds the right button
const TOUCH_SLOP_PX = 12;      // a finger moved further before that drags with the left button
const TAP_MS = 150;            // a tap holds the left button this long
// The key bar's keys every program has, and the keypad's eight directions
// with NumLock off (the cursor keys) and on (digits), as [label, ASCII code,
// scan code].
const FIXED_KEYS = [['ESC', 27, 0x01], ['SPACE', 32, 0x39], ['ENTER', 13, 0x1C], ['Y', 121, 0x15], ['N', 110, 0x31],
                    ['+', 43, 0x0D], ['-', 45, 0x0C]];
const PAD_KEYS = [['\u2196', 55, 0x47], ['\u2191', 56, 0x48], ['\u2197', 57, 0x49], ['\u2190', 52, 0x4B], null,
                  ['\u2192', 54, 0x4D], ['\u2199', 49, 0x4F], ['\u2193', 50, 0x50], ['\u2198', 51, 0x51]];
// The pad's directions by dx, dy (-1, 0, 1): its index in PAD_KEYS.
const padIndex = (dx, dy) => (dy + 1) * 3 + dx + 1;
// The standard gamepad: A, B, the face buttons, the d-pad's buttons, the
// left stick's axes; how often it is read and how a held direction repeats.
const PAD_A = 0, PAD_B = 1, PAD_FACE = [0, 1, 2, 3], PAD_UP = 12, PAD_DOWN = 13, PAD_LEFT = 14, PAD_RIGHT = 15;
const STICK_DEAD = 0.5, GAMEPAD_POLL_MS = 16, REPEAT_DELAY_MS = 400, REPEAT_MS = 180;
const SESSION_SAVE_MS = 2000;  // the running session is kept this often (and as the tab goes)
const LOOKS = ['plain', 'crt'];  // the link's look=, as the window's --look takes it
const FUNCTION_KEYS = Array.from({ length: 10 }, (_, i) => ['F' + (i + 1), 0, 0x3B + i]);

const page = {
  host: 0,
  queue: [],
  wake: null,
  keyIds: new Map(),
  canvas: document.getElementById('canvas'),
  ctx: null,
  oneToOne: new URLSearchParams(location.search).get('scale') === '1',
  look: new URLSearchParams(location.search).get('look') || 'plain',
  audio: null,
  muted: (() => { try { return localStorage.getItem('dosgames-muted') === '1'; } catch (e) { return false; } })(),
  ended: false,
  // Figures the tests read.
  stats: { loadStart: performance.timeOrigin, firstFrameMs: -1, frames: 0, pixels: 0, keyLatencyMs: [],
           audioBlocks: 0, audioPeak: 0, audioLatencyMs: -1, audioPath: '', filesSaved: 0,
           resumedMs: 0, sessionsKept: 0 },
  pendingKeyAt: -1,
  keyTaken: false,
  padShown: false,
  numLock: false,  // the key bar's pad types digits
  touch: null,     // the finger on the screen: { id, mode: 'wait' | 'left' | 'right', timer, x0, y0 }

  attach(host, title, keyNames) {
    performance.mark('dos: program attached');
    this.host = host;
    keyNames.split(' ').forEach((code, id) => { if (code !== '-') this.keyIds.set(code, id); });
    document.getElementById('title').textContent = title;
    document.title = title;
    this.resize();
    if (this.look !== 'plain') this.setLook(this.look);
    if (this.audio) Module._web_start_audio(host, this.audio.ctx.sampleRate, this.audio.latencyUs);
  },

  nextEvent() {
    const e = this.queue.shift();
    if (e && (e[0] === EVENT_KEY || e[0] === EVENT_DOS_KEY) && this.pendingKeyAt >= 0) this.keyTaken = true;
    return e;
  },

  push(e) {
    this.queue.push(e);
    if (this.wake) this.wake();
  },

  // Resolves after `ms`, or as soon as an event is queued. A short timer
  // starts from a message task, so that browsers do not stretch it to 4 ms.
  wait(ms) {
    if (this.queue.length) return Promise.resolve();
    if (!this.channel) {
      this.channel = new MessageChannel();
      this.channel.port1.onmessage = () => { if (this.onMessage) this.onMessage(); };
    }
    return new Promise(resolve => {
      let timer = 0;
      const done = () => { clearTimeout(timer); this.wake = this.onMessage = null; resolve(); };
      this.wake = done;
      if (ms >= 4) {
        timer = setTimeout(done, ms);
        return;
      }
      this.onMessage = () => {
        this.onMessage = null;
        if (ms < 0.05) done();
        else timer = setTimeout(done, ms);
      };
      this.channel.port2.postMessage(0);
    });
  },

  putImage(pixels, w, h, x, y, rw, rh) {
    const c = this.canvas;
    if (c.width !== w || c.height !== h) { c.width = w; c.height = h; this.ctx = null; }
    if (this.oneToOne) { c.style.width = w + 'px'; c.style.height = h + 'px'; }
    if (!this.ctx) this.ctx = c.getContext('2d', { alpha: false });
    this.ctx.putImageData(new ImageData(pixels, w, h), 0, 0, x, y, rw, rh);
    const s = this.stats;
    if (s.firstFrameMs < 0) s.firstFrameMs = performance.now();
    s.frames++;
    s.pixels += rw * rh;
    if (this.keyTaken) {
      const at = this.pendingKeyAt;
      this.pendingKeyAt = -1;
      this.keyTaken = false;
      requestAnimationFrame(() => s.keyLatencyMs.push(performance.now() - at));
    }
  },

  // The host's last frame at the mode's resolution, pixels 0xRRGGBB.
  frame() {
    const size = Module._web_frame_size(this.host), w = size >> 16, h = size & 0xFFFF;
    const p = Module._web_frame(this.host) >> 2;
    return { w, h, pixels: HEAPU32.slice(p, p + w * h) };
  },

  showCursor(shown) { this.canvas.style.cursor = shown ? 'auto' : 'none'; },

  toggleFullscreen() {
    const screen = document.getElementById('screen');
    if (document.fullscreenElement) document.exitFullscreen();
    else screen.requestFullscreen().catch(() => {});
  },

  // The period look (scanlines and dot mask) or the plain picture.
  setLook(look) {
    this.look = look;
    document.getElementById('look').setAttribute('aria-pressed', String(look === 'crt'));
    if (this.host) Module._web_set_look(this.host, look === 'crt' ? 1 : 0);
  },

  // The look button: the other look, kept in the link for a reload.
  switchLook() {
    const look = this.look === 'crt' ? 'plain' : 'crt';
    this.setLook(look);
    const parts = location.search.replace(/^\?/, '').split('&')
      .filter(part => part && decodeURIComponent(part.split('=')[0]) !== 'look');
    if (look !== 'plain') parts.push('look=' + look);
    history.replaceState(history.state, '', '?' + parts.join('&'));
  },

  // The program refused the link's --time or --speed.
  refuseLink(parameter, message) {
    this.ended = true;
    this.showList(message + ' Pick a program below.', parameter);
  },

  programEnded() {
    this.ended = true;
    this.sessions.forget(this.program.name);
    document.getElementById('status').textContent = 'The program has ended. Reload to run it again.';
  },

  // The module's FS, before main: the files of the program's folder, and
  // the kept session the player chose to go on from.
  attachFiles(FS, home) {
    return Promise.all([this.dosFiles.attach(FS, home), this.resume]).then(([, resume]) => this.resumeWith(resume));
  },

  // Main takes Module.arguments as it starts, after this.
  resumeWith(text) {
    if (!text) return;
    Module.dosResume = text;
    Module.arguments.push('--resume', '/resume.session');
    this.stats.resumedMs = -1;
    this.resumeStartedAt = performance.now();
  },

  // The largest 4:3 canvas in the screen area, in device pixels.
  resize() {
    if (!this.host) return;
    const area = document.getElementById('screen').getBoundingClientRect();
    if (this.oneToOne) {
      this.push([EVENT_RESIZE, 0, 0, 1]);
      return;
    }
    const w = Math.max(1, Math.min(area.width, area.height * 4 / 3));
    const h = w * 3 / 4;
    const dpr = window.devicePixelRatio || 1;
    this.canvas.style.width = w + 'px';
    this.canvas.style.height = h + 'px';
    this.push([EVENT_RESIZE, Math.round(w * dpr), Math.round(h * dpr), 0]);
  },

  keyEvent(e) {
    if (PASSED_KEYS.has(e.code)) return;
    // In the soft keyboard's field, what types a character comes as input.
    const typing = e.target && e.target.id === 'soft-input';
    if (typing && (e.isComposing || e.keyCode === 229 || (e.key.length === 1 && !e.ctrlKey && !e.altKey))) return;
    e.preventDefault();
    this.startAudio();
    if (!this.host || this.ended) return;
    const mods = (e.shiftKey ? MOD_SHIFT : 0) | (e.ctrlKey ? MOD_CTRL : 0) | (e.altKey ? MOD_ALT : 0) |
                 (e.metaKey || e.getModifierState('AltGraph') ? MOD_SYSTEM : 0) |
                 (e.getModifierState('NumLock') ? MOD_NUM_LOCK : 0);
    const key = e.key.length === 1 ? e.key : '';
    const letter = /^[a-zA-Z]$/.test(key) ? key.toLowerCase().charCodeAt(0) : 0;
    const typed = key ? key.charCodeAt(0) : 0;
    if (this.pendingKeyAt < 0) this.pendingKeyAt = performance.now();
    this.push([EVENT_KEY, this.keyIds.get(e.code) || 0, letter, mods, typed]);
  },

  mouseEvent(e) {
    if (e.pointerType === 'touch') return this.touchEvent(e);
    const b = e.buttons;
    this.pointer(e, (b & 1 ? 1 : 0) | (b & 2 ? 2 : 0));
  },

  pointer(e, buttons) {
    if (!this.host) return;
    const r = this.canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) / r.width * MOUSE_SPAN);
    const y = Math.floor((e.clientY - r.top) / r.height * MOUSE_SPAN);
    this.push([EVENT_MOUSE, x, y, buttons]);
  },

  // One finger on the screen: a tap clicks the left button; held still it
  // holds the right button until it lifts (the menu: slide, lift to choose);
  // moved at once it drags with the left button.
  touchEvent(e) {
    const t = this.touch;
    if (e.type === 'pointerdown') {
      if (t) return;
      this.showKeys(true);
      const touch = this.touch = { id: e.pointerId, mode: 'wait', x0: e.clientX, y0: e.clientY, last: e };
      this.pointer(e, 0);
      touch.timer = setTimeout(() => {
        if (touch.mode !== 'wait') return;
        touch.mode = 'right';
        this.pointer(touch.last, 2);
      }, LONG_PRESS_MS);
      return;
    }
    if (!t || e.pointerId !== t.id) return;
    t.last = e;
    if (e.type === 'pointermove') {
      if (t.mode === 'wait' && Math.hypot(e.clientX - t.x0, e.clientY - t.y0) > TOUCH_SLOP_PX) t.mode = 'left';
      this.pointer(e, t.mode === 'right' ? 2 : t.mode === 'left' ? 1 : 0);
      return;
    }
    clearTimeout(t.timer);
    this.touch = null;
    if (t.mode !== 'wait' || e.type === 'pointercancel') return this.pointer(e, 0);
    this.pointer(e, 1);
    setTimeout(() => this.pointer(e, 0), TAP_MS);
  },

  // A key of the key bar or the soft keyboard, as DOS reads it.
  dosKey(ascii, scan) {
    this.startAudio();
    if (!this.host || this.ended) return;
    if (this.pendingKeyAt < 0) this.pendingKeyAt = performance.now();
    this.push([EVENT_DOS_KEY, ascii, scan]);
  },

  // A key bar button; `press` runs as the finger touches it.
  button(label, press) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('pointerdown', e => { e.preventDefault(); press(); });
    return b;
  },

  keyButton([label, ascii, scan]) {
    const b = this.button(label, () => this.dosKey(ascii, scan));
    b.dataset.ascii = ascii;
    b.dataset.scan = scan;
    return b;
  },

  // A pad direction as the keypad gives it: a digit with NumLock on (CAPTAIN
  // ZORB shoots with those), a cursor key with it off.
  padKey(i, digits) {
    const [, ascii, scan] = PAD_KEYS[i];
    this.dosKey(digits ? ascii : 0, scan);
  },

  // The pad's eight directions round its NumLock.
  padButtons() {
    return PAD_KEYS.map((k, i) => {
      if (k) {
        const b = this.button(k[0], () => this.padKey(i, this.numLock));
        b.dataset.pad = i;
        return b;
      }
      const lock = this.button('Num', () => {
        this.numLock = !this.numLock;
        lock.setAttribute('aria-pressed', String(this.numLock));
      });
      lock.id = 'num-lock';
      lock.title = 'NumLock: the pad types digits';
      lock.setAttribute('aria-pressed', 'false');
      return lock;
    });
  },

  // Gamepads in the standard mapping: PELTON drops a bomb on any button;
  // CAPTAIN ZORB moves with the pad and shoots its way with a face button
  // held; the others move the cursor with the pad, A is ENTER and B ESC.
  startGamepads() {
    if (this.gamepad || !navigator.getGamepads) return;
    this.gamepad = { buttons: [], direction: -1, repeatAt: 0 };
    setInterval(() => this.readGamepads(), GAMEPAD_POLL_MS);
  },

  readGamepads() {
    const pad = Array.from(navigator.getGamepads() || []).find(p => p && p.connected);
    if (!pad || !this.host || this.ended) return;
    const g = this.gamepad, now = performance.now();
    const down = Array.from(pad.buttons, b => b.pressed);
    const pressed = i => down[i] && !g.buttons[i];
    const kind = this.program.name === 'pelton' ? 'bomb' : /^zorb/.test(this.program.name) ? 'maze' : 'board';
    if (kind === 'bomb' && down.some((d, i) => d && !g.buttons[i])) this.dosKey(32, 0x39);
    if (kind === 'board' && pressed(PAD_A)) this.dosKey(13, 0x1C);
    if (kind === 'board' && pressed(PAD_B)) this.dosKey(27, 0x01);
    g.buttons = down;
    const axis = i => (pad.axes[i] > STICK_DEAD ? 1 : pad.axes[i] < -STICK_DEAD ? -1 : 0);
    const dx = (down[PAD_RIGHT] ? 1 : 0) - (down[PAD_LEFT] ? 1 : 0) || axis(0);
    const dy = (down[PAD_DOWN] ? 1 : 0) - (down[PAD_UP] ? 1 : 0) || axis(1);
    const direction = dx || dy ? padIndex(dx, dy) : -1;
    if (direction !== g.direction) g.repeatAt = now + REPEAT_DELAY_MS;
    else if (direction < 0 || kind === 'bomb' || now < g.repeatAt) return;
    else g.repeatAt = now + REPEAT_MS;
    g.direction = direction;
    if (direction >= 0 && kind !== 'bomb') this.padKey(direction, kind === 'maze' && PAD_FACE.some(i => down[i]));
  },

  // The program reads these keys now (the host's keys_taken): the pad once
  // it has shown (so the layout stays), the commands as they come.
  keysTaken(pad, commands) {
    if (pad && !this.padShown) {
      this.padShown = true;
      document.getElementById('pad').replaceChildren(...this.padButtons());
    }
    const letters = [...commands];
    document.getElementById('command-keys').replaceChildren(
      ...letters.map(c => this.keyButton([c, c.charCodeAt(0), 0])));
  },

  showKeys(shown) {
    const keys = document.getElementById('keys');
    if (keys.hidden !== shown) return;
    keys.hidden = !shown;
    document.getElementById('main').classList.toggle('with-keys', shown);
    document.getElementById('keys-button').setAttribute('aria-pressed', String(shown));
  },

  // The device's own keyboard through a text field: what it types goes to
  // the program one character at a time.
  softInput(e) {
    const input = e.target;
    if (e.inputType === 'deleteContentBackward') this.dosKey(8, 0x0E);
    else if (e.inputType === 'insertLineBreak') this.dosKey(13, 0x1C);
    else for (const c of e.data || '') if (c >= ' ' && c <= '~') this.dosKey(c.charCodeAt(0), 0);
    input.value = '';
  },

  // Browsers start sound only after a key or a click. The speaker plays in
  // an audio worklet the page feeds with rendered blocks; where there is
  // none (no secure context, an old browser) in a script processor.
  startAudio() {
    if (this.audio) {
      if (this.audio.ctx.state === 'suspended') this.audio.ctx.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const ctx = new Context({ latencyHint: 'interactive', sampleRate: 48000 });
    const gain = ctx.createGain();
    gain.connect(ctx.destination);
    const block = AUDIO_BLOCK / ctx.sampleRate;
    // Blocks ahead of the speaker: a change between renders still lands in the next one.
    const ahead = ctx.audioWorklet ? WORKLET_BLOCKS_AHEAD : 2;
    this.audio = { ctx, gain, node: null, queued: 0, latencyUs: Math.round(ahead * block * 1e6),
                   quietSince: performance.now() };
    this.setMuted(this.muted);
    if (ctx.audioWorklet) {
      ctx.audioWorklet.addModule('speaker-worklet.js').then(() => this.startWorklet(),
                                                            () => this.startScriptProcessor());
    } else {
      this.startScriptProcessor();
    }
    if (ctx.state === 'suspended') ctx.resume();
    if (this.host) Module._web_start_audio(this.host, ctx.sampleRate, this.audio.latencyUs);
    // The blocks ahead, one render quantum (the worklet) or block (the script processor), the context's own.
    const graph = ctx.audioWorklet ? RENDER_QUANTUM / ctx.sampleRate : block;
    this.stats.audioLatencyMs = (ahead * block + graph + (ctx.baseLatency || 0) + (ctx.outputLatency || 0)) * 1000;
  },

  startWorklet() {
    const a = this.audio;
    a.node = new AudioWorkletNode(a.ctx, 'dos-speaker', { numberOfInputs: 0, outputChannelCount: [1] });
    a.node.port.onmessage = e => { a.queued -= e.data; this.feedWorklet(); };
    a.node.connect(a.gain);
    this.stats.audioPath = 'worklet';
    this.feedWorklet();
  },

  // Keeps the worklet's queue full: blocks rendered now, as the script
  // processor renders one when it is asked.
  feedWorklet() {
    const a = this.audio, ahead = WORKLET_BLOCKS_AHEAD * AUDIO_BLOCK;
    while (a.queued < ahead && a.ctx.state !== 'closed') {
      const out = new Float32Array(AUDIO_BLOCK);
      this.renderAudio(out);
      a.node.port.postMessage(out, [out.buffer]);
      a.queued += AUDIO_BLOCK;
      if (a.ctx.state === 'suspended') break;
    }
  },

  startScriptProcessor() {
    const a = this.audio;
    // The latency stays as it was asked for; the script processor renders
    // each block as it is played.
    a.node = a.ctx.createScriptProcessor(AUDIO_BLOCK, 0, 1);
    a.node.onaudioprocess = e => this.renderAudio(e.outputBuffer.getChannelData(0));
    a.node.connect(a.gain);
    this.stats.audioPath = 'script';
  },

  setMuted(muted) {
    this.muted = muted;
    try { localStorage.setItem('dosgames-muted', muted ? '1' : ''); } catch (e) { /* private mode */ }
    const b = document.getElementById('mute');
    b.textContent = muted ? 'Sound off' : 'Sound on';
    b.setAttribute('aria-pressed', String(muted));
    if (this.audio) this.audio.gain.gain.value = muted ? 0 : 1;
  },

  renderAudio(out) {
    if (!this.host) { out.fill(0); return; }
    out.set(Module.dosAudioBlock(this.host, out.length));
    let peak = 0;
    for (let i = 0; i < out.length; i++) peak = Math.max(peak, Math.abs(out[i]));
    const s = this.stats, a = this.audio;
    s.audioBlocks++;
    s.audioPeak = Math.max(s.audioPeak, peak);
    const now = performance.now();
    if (peak > 0) a.quietSince = now;
    else if (now - a.quietSince > AUDIO_REST_MS) a.ctx.suspend();
  },

  // The speaker changed while the context rests.
  wakeAudio() {
    if (this.audio && this.audio.ctx.state === 'suspended') {
      this.audio.quietSince = performance.now();
      this.audio.ctx.resume();
      if (this.stats.audioPath === 'worklet') this.feedWorklet();
    }
  },

  speakerLog() {
    const log = [];
    for (let i = 0; ; i++) {
      const v = Module._web_speaker_log(this.host, i);
      if (v < 0) return log;
      log.push(v >> 16 ? 'on ' + (v & 0xFFFF) : 'off');
    }
  },

  files() { return this.dosFiles ? this.dosFiles.list() : []; },

  listFiles() {
    const select = document.getElementById('files');
    const names = this.files(), chosen = select.value;
    select.replaceChildren(...names.map(n => new Option(n, n)));
    if (names.includes(chosen)) select.value = chosen;
    for (const id of ['download', 'delete', 'export']) document.getElementById(id).disabled = names.length === 0;
  },

  say(text) { document.getElementById('status').textContent = text; },

  offer(data, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  },

  download() {
    const name = document.getElementById('files').value;
    if (name) this.offer(Module.dosFS.readFile(this.dosFiles.path(name)), name);
  },

  remove() {
    const name = document.getElementById('files').value;
    if (!name || !confirm('Delete ' + name + '?')) return;
    this.dosFiles.unlinkFile(name);
    this.say('Deleted ' + name + '.');
    this.listFiles();
  },

  // All of the program's files as one archive.
  exportZip() {
    const f = this.dosFiles;
    const files = f.list().map(name => ({ name, data: Module.dosFS.readFile(f.path(name)), mtime: f.localStamp(name) }));
    const zip = DosZip.makeZip(files);
    this.lastExport = zip;
    this.offer(zip, this.program.name + '-files.zip');
    this.say('Exported ' + files.length + ' files.');
  },

  storable(name) { return /^[^\/\\]{1,64}$/.test(name) && !name.startsWith('.'); },

  upload(file) {
    if (/\.zip$/i.test(file.name)) return this.importZip(file);
    if (!this.storable(file.name)) {
      this.say('Cannot store a file named "' + file.name + '".');
      return Promise.resolve();
    }
    return file.arrayBuffer().then(buffer => {
      this.dosFiles.write(file.name, new Uint8Array(buffer));
      this.say('Stored ' + file.name + ' (' + buffer.byteLength + ' bytes).');
    });
  },

  // An archive's files; one here that is newer than the archive's copy is
  // replaced only when the player says so.
  async importZip(file) {
    let files;
    try {
      files = await DosZip.readZip(new Uint8Array(await file.arrayBuffer()));
    } catch (e) {
      this.say(file.name + ': ' + e.message + '.');
      return;
    }
    const f = this.dosFiles, bad = files.filter(z => !this.storable(z.name)).map(z => z.name);
    const same = z => {
      if (f.localStamp(z.name) < 0) return false;
      const here = Module.dosFS.readFile(f.path(z.name));
      return here.length === z.data.length && here.every((b, i) => b === z.data[i]);
    };
    files = files.filter(z => this.storable(z.name) && !same(z));
    const newer = files.filter(z => Math.floor(f.localStamp(z.name) / 1000) > Math.floor(z.mtime / 1000));
    const keep = newer.length && !confirm('These files here are newer than the archive\'s: ' +
                                          newer.map(z => z.name).join(', ') + '. Replace them?');
    const taken = files.filter(z => !(keep && newer.includes(z)));
    for (const z of taken) f.write(z.name, z.data);
    this.say('Imported ' + taken.length + ' of ' + (taken.length + newer.length * !!keep) + ' changed files' +
             (bad.length ? '; cannot store ' + bad.join(', ') : '') + '.');
  },

  // The session of the running program, kept so that the next visit can go
  // on from it.
  keepSession() {
    if (!this.host || this.ended || this.stats.resumedMs < 0) return;
    const text = UTF8ToString(Module._web_session());
    if (text) this.sessions.keep(this.program.name, text).then(() => this.stats.sessionsKept++);
  },

  // The kept session has replayed: the program goes on live.
  resumed() {
    this.stats.resumedMs = performance.now() - this.resumeStartedAt;
    this.say('Resumed where you left off.');
  },

  // Taken at the program's next poll, so that its replay ends on the screen
  // shown then (a session taken between two polls ends at the first).
  shareRecording() {
    if (!this.host) return;
    const offer = text => this.offer(new TextEncoder().encode(text), this.program.name + '.session');
    this.sessionAtPoll = offer;
    if (Module._web_session_at_next_poll()) return;
    this.sessionAtPoll = null;
    const text = UTF8ToString(Module._web_session());
    if (text) offer(text);
  },

  // Loads the program while it asks whether to go on from a kept session;
  // the program starts once that is answered.
  start(program) {
    this.started = true;
    this.program = program;
    this.resume = this.sessions.kept(program.name).then(kept => {
      performance.mark('dos: session looked up');
      const when = kept && new Date(kept.at).toLocaleString();
      const resume = kept && confirm('Go on with the ' + program.title + ' session you left on ' + when + '?');
      this.canvas.focus();
      return resume ? kept.text : '';
    });
    this.load(program);
  },

  // The screen, the toolbar and the key bar in place of the list.
  showScreen() {
    document.getElementById('list').style.display = 'none';
    document.getElementById('bar').style.display = 'flex';
    document.getElementById('main').style.display = 'flex';
    const fixed = document.getElementById('fixed-keys');
    fixed.replaceChildren(...FIXED_KEYS.map(k => this.keyButton(k)));
    document.getElementById('function-keys').replaceChildren(...FUNCTION_KEYS.map(k => this.keyButton(k)));
    this.showKeys(matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0);
    document.getElementById('keys-button').onclick = () => this.showKeys(document.getElementById('keys').hidden);
    // The touch screen's buttons only where there is one.
    const touchy = matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
    for (const id of ['keys-button', 'keyboard']) document.getElementById(id).hidden = !touchy;
    const menu = document.getElementById('file-menu');
    menu.addEventListener('toggle', () => {
      const box = menu.querySelector('div'), at = menu.getBoundingClientRect();
      box.style.left = Math.max(0, Math.min(at.left, innerWidth - box.offsetWidth)) + 'px';
    });
  },

  // The page's controls and the keyboard, the pointer and the gamepad.
  wireControls() {
    const soft = document.getElementById('soft-input');
    soft.addEventListener('input', e => this.softInput(e));
    document.getElementById('keyboard').onclick = () => { this.showKeys(true); soft.focus(); };
    const c = this.canvas;
    addEventListener('keydown', e => this.keyEvent(e));
    addEventListener('keyup', e => { if (!PASSED_KEYS.has(e.code)) e.preventDefault(); });
    for (const type of ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'])
      c.addEventListener(type, e => this.mouseEvent(e));
    c.addEventListener('pointerdown', () => { this.startAudio(); c.focus(); });
    c.addEventListener('contextmenu', e => e.preventDefault());
    new ResizeObserver(() => this.resize()).observe(document.getElementById('screen'));
    document.getElementById('fullscreen').onclick = () => this.toggleFullscreen();
    document.getElementById('look').onclick = () => this.switchLook();
    document.getElementById('mute').onclick = () => this.setMuted(!this.muted);
    addEventListener('gamepadconnected', () => this.startGamepads());
    this.setMuted(this.muted);
    document.getElementById('download').onclick = () => this.download();
    document.getElementById('delete').onclick = () => this.remove();
    document.getElementById('export').onclick = () => this.exportZip();
    const input = document.getElementById('upload');
    document.getElementById('upload-button').onclick = () => input.click();
    input.onchange = () => {
      const chosen = Array.from(input.files);
      input.value = '';
      chosen.reduce((done, file) => done.then(() => this.upload(file)), Promise.resolve());
    };
  },

  // The program's code compiles as it downloads, beside its script.
  compileProgram(url) {
    const bytes = () => fetch(url).then(r => {
      if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(b => WebAssembly.compile(b));
    // A server that sends no application/wasm type: from the bytes.
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(fetch(url)).catch(bytes) : bytes();
  },

  // Emscripten's instantiateWasm: the module compiled since the page started.
  instantiate(compiled, imports, receive) {
    compiled.then(m => WebAssembly.instantiate(m, imports).then(instance => {
      performance.mark('dos: program instantiated');
      receive(instance, m);
    })).catch(err => {
      console.warn('The program did not load:', err);
      this.say('The program did not load: ' + err.message);
    });
    return {};
  },

  load(program) {
    const compiled = this.compileProgram(program.name + '.wasm');
    this.dosFiles = new DosFiles((name, stored) => {
      if (stored) this.stats.filesSaved++;
      this.listFiles();
    });
    this.dosFiles.open('/dos/' + program.name);  // the folder platform/web/pre.js makes
    this.showScreen();
    this.wireControls();

    const query = new URLSearchParams(location.search), args = [];
    for (const name of ['time', 'speed']) if (query.get(name)) args.push('--' + name, query.get(name));
    setInterval(() => this.keepSession(), SESSION_SAVE_MS);
    addEventListener('pagehide', () => this.keepSession());
    document.getElementById('share').onclick = () => this.shareRecording();
    window.Module = {
      arguments: args,
      dosProgram: program.name,
      dosPage: this,
      instantiateWasm: (imports, receive) => this.instantiate(compiled, imports, receive),
      onRuntimeInitialized: () => this.listFiles(),
      print: text => console.log(text),
      printErr: text => console.warn(text),
    };
    if (offline) {
      navigator.serviceWorker.ready.then(r => r.active.postMessage({ keep: [program.name + '.js', program.name + '.wasm'] }));
    }
    const script = document.createElement('script');
    script.src = program.name + '.js';
    document.body.appendChild(script);
    this.canvas.focus();
  },

  // The program list; `problem` says why the link started nothing, and the
  // list's links leave out the link's parameter `dropped`.
  showList(problem = '', dropped = '') {
    document.getElementById('list').style.display = '';
    document.getElementById('bar').style.display = 'none';
    document.getElementById('main').style.display = 'none';
    const shown = document.getElementById('problem');
    shown.textContent = problem;
    shown.hidden = !problem;
    const rest = location.search.replace(/^\?/, '').split('&')
      .filter(part => part && !['program', dropped].includes(decodeURIComponent(part.split('=')[0]))).join('&');
    const list = document.getElementById('programs');
    list.replaceChildren();
    for (const p of window.DOS_PROGRAMS || []) {
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.href = '?program=' + p.name + (rest ? '&' + rest : '');
      a.textContent = p.title;
      // The click that starts a program also starts its sound (a page that
      // ran a program loads again).
      if (!this.started) a.onclick = e => {
        e.preventDefault();
        history.pushState(null, '', a.href);
        this.startAudio();
        this.start(p);
      };
      const icon = document.createElement('img');
      icon.src = 'icon-' + p.name + '.svg';
      icon.alt = '';
      li.append(icon, a, p.line);
      list.appendChild(li);
    }
  },
};

// What is wrong with the link's program, scale and look, as the page says it ('' for nothing).
function linkProblem(query) {
  const chosen = query.get('program');
  if (chosen !== null && !(window.DOS_PROGRAMS || []).some(p => p.name === chosen))
    return ['There is no program named "' + chosen + '". Pick one below.', 'program'];
  const scale = query.get('scale');
  if (scale !== null && scale !== '1')
    return ['The scale "' + scale + '" is not 1 (the mode\'s own pixels); leave it out to fill the page.', 'scale'];
  const look = query.get('look');
  if (look !== null && !LOOKS.includes(look))
    return ['The look "' + look + '" is not crt or plain; leave it out for plain.', 'look'];
  return ['', ''];
}

// Offline use and installing: only where the browser allows a service
// worker (https, or localhost); over plain http the page plays without.
const offline = 'serviceWorker' in navigator && window.isSecureContext;
if (offline) navigator.serviceWorker.register('sw.js').catch(err => console.warn('No offline use:', err.message));

// The running sessions, one a program, in IndexedDB.
page.sessions = {
  db: null,
  open() {
    if (this.db) return this.db;
    return this.db = new Promise((resolve, reject) => {
      const req = indexedDB.open('dosgames-sessions', 1);
      req.onupgradeneeded = () => req.result.createObjectStore('sessions');
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  },
  run(mode, body) {
    return this.open().then(db => new Promise((resolve, reject) => {
      const tx = db.transaction(['sessions'], mode), req = body(tx.objectStore('sessions'));
      tx.oncomplete = () => resolve(req.result);
      tx.onerror = () => reject(tx.error);
    })).catch(err => { console.warn('No kept session:', err); return null; });
  },
  kept(name) { return this.run('readonly', s => s.get(name)); },
  keep(name, text) { return this.run('readwrite', s => s.put({ text, at: Date.now() }, name)); },
  forget(name) { return this.run('readwrite', s => s.delete(name)); },
};

window.dosPage = page;
const query = new URLSearchParams(location.search);
const [problem, dropped] = linkProblem(query);
const program = (window.DOS_PROGRAMS || []).find(p => p.name === query.get('program'));
if (program && !problem) page.start(program);
else page.showList(problem, dropped);
