// Chromium driven over its DevTools protocol on a pipe (no WebSocket, no
// npm packages), and a static file server for the site folder.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
                '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

export function serve(root, port = 0) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[\/\\])+/, '');
    let file = join(root, path);
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise(resolve => server.listen(port, '127.0.0.1', () => resolve(server)));
}

export function browserPath() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'dosgames-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--remote-debugging-pipe',
                  '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`, 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(browserPath(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new Browser(child, profile);
    await b.send('Target.setDiscoverTargets', { discover: true });
    return b;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.calls = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', d => { this.stderr = (this.stderr + d).slice(-4000); });
    let pending = '';
    child.stdio[4].on('data', chunk => {
      pending += chunk.toString('utf8');
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(pending.slice(0, end)));
        pending = pending.slice(end + 1);
      }
    });
    this.exited = new Promise(resolve => child.on('exit', resolve));
  }

  receive(message) {
    if (message.id && this.calls.has(message.id)) {
      const { resolve, reject, method } = this.calls.get(message.id);
      this.calls.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const l of this.listeners) l(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.calls.set(id, { resolve, reject, method }));
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const p = new Page(this, sessionId, targetId);
    await p.send('Page.enable');
    await p.send('Runtime.enable');
    return p;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise(r => setTimeout(r, 2000))]); } catch {}
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await this.exited;
    // The browser's helpers may still be writing the profile for a moment.
    for (let i = 0; ; i++) {
      try {
        rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        if (i === 30) throw e;
        await sleep(100);
      }
    }
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.buttons = 0;
    this.console = [];
    this.dialogs = [];        // the messages of confirm() and alert(), answered with dialogAnswer
    this.dialogAnswer = false;
    browser.listeners.push(m => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Page.javascriptDialogOpening') {
        this.dialogs.push(m.params.message);
        this.send('Page.handleJavaScriptDialog', { accept: this.dialogAnswer }).catch(() => {});
      }
      if (m.method === 'Runtime.consoleAPICalled')
        this.console.push(m.params.args.map(a => a.value ?? a.description).join(' '));
      if (m.method === 'Runtime.exceptionThrown')
        this.console.push('exception: ' + JSON.stringify(m.params.exceptionDetails.exception?.description));
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${JSON.stringify(r.exceptionDetails)}`);
    return r.result.value;
  }

  async navigate(url) {
    const loaded = new Promise(resolve => {
      const l = m => {
        if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') {
          this.browser.listeners.splice(this.browser.listeners.indexOf(l), 1);
          resolve();
        }
      };
      this.browser.listeners.push(l);
    });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async waitFor(expression, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}; console: ${this.console.join(' | ')}`);
      await sleep(50);
    }
  }

  async click(selector) {
    const r = await this.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)}); ` +
                                  `e.scrollIntoView({ block: 'nearest' }); const r = e.getBoundingClientRect(); ` +
                                  `return [r.x + r.width / 2, r.y + r.height / 2]; })()`);
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x: r[0], y: r[1], button: 'left', clickCount: 1 });
  }

  // Moves the pointer to (x, y) of the page with these buttons down (1 left,
  // 2 right), pressing and releasing what changed.
  async mouse(x, y, buttons) {
    const was = this.buttons || 0;
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, buttons: was });
    for (const [bit, button] of [[1, 'left'], [2, 'right']]) {
      if ((was & bit) === (buttons & bit)) continue;
      const now = (this.buttons = (this.buttons & ~bit) | (buttons & bit));
      const type = buttons & bit ? 'mousePressed' : 'mouseReleased';
      await this.send('Input.dispatchMouseEvent', { type, x, y, button, buttons: now, clickCount: 1 });
    }
    this.buttons = buttons;
  }

  async key(k) {
    const down = { type: k.text ? 'keyDown' : 'rawKeyDown', key: k.key, code: k.code,
                   windowsVirtualKeyCode: k.keyCode, modifiers: k.modifiers || 0 };
    if (k.text) down.text = k.text;
    await this.send('Input.dispatchKeyEvent', down);
    await this.send('Input.dispatchKeyEvent', { ...down, type: 'keyUp', text: undefined });
  }
}

// CPU seconds used so far by the browser's processes: [renderers, all].
export function browserCpuSeconds(browser) {
  const hz = 100;  // USER_HZ
  const procs = new Map();
  for (const pid of readdirSync('/proc').filter(d => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      procs.set(Number(pid), { parent: Number(f[1]), seconds: (Number(f[11]) + Number(f[12])) / hz,
                               renderer: cmdline.includes('--type=renderer') });
    } catch { /* gone */ }
  }
  const ours = pid => {
    for (let p = pid; p > 1; p = procs.get(p)?.parent ?? 0) if (p === browser.child.pid) return true;
    return false;
  };
  let renderers = 0, all = 0;
  for (const [pid, p] of procs) {
    if (!ours(pid)) continue;
    all += p.seconds;
    if (p.renderer) renderers += p.seconds;
  }
  return [renderers, all];
}

export const sleep = ms => new Promise(r => setTimeout(r, ms));
