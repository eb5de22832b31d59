// A program's DOS files: the module's folder (Emscripten's in-memory FS) kept
// in IndexedDB one file at a time. A write stores only the file written, a
// delete removes only that file; the tabs of one program tell each other
// through a BroadcastChannel and never replace a newer file with an older one.
// The database is the one Emscripten's IDBFS kept for the folder (same name,
// store and records), so the files stored before stay.
'use strict';

const FILES_DB_VERSION = 21;
const FILES_STORE = 'FILE_DATA';
const O_ACCMODE = 3, O_CREAT = 0o100, O_TRUNC = 0o1000;
const FILE_MODE = 0o100666;

class DosFiles {
  constructor(onChange) {
    this.onChange = onChange;   // (name, stored): a file changed, stored by this tab or taken from another
    this.FS = null;
    this.home = '';
    this.db = null;
    this.opened = null;         // the database's opening
    this.channel = null;
    this.stamps = new Map();    // name -> the stored copy's time (ms) this tab holds
    this.pending = new Map();   // name -> 'put' or 'delete', not yet stored
    this.deferred = new Set();  // names another tab changed while the program had them open
    this.running = false;       // one store operation at a time
    this.applying = false;      // writes of another tab's copy are not this tab's changes
    this.idle = [];
    // Figures the tests read.
    this.stats = { saved: 0, deleted: 0, received: 0, inFlight: 0, maxInFlight: 0, refusedOlder: 0 };
  }

  // Opens the database of `home` ahead of attach (as the program loads).
  open(home) {
    if (this.opened && this.home === home) return this.opened;
    this.home = home;
    this.opened = this.openDb();
    this.opened.catch(() => {});  // attach reports it
    return this.opened;
  }

  // Mounts nothing: fills `home` from the database and starts watching the FS.
  attach(FS, home) {
    this.FS = FS;
    this.hook();
    return this.open(home).then(() => this.loadAll()).catch(err => {
      console.warn('DOS files not loaded from IndexedDB:', err);
    }).then(() => {
      this.run();
      if (typeof BroadcastChannel === 'undefined') return;
      this.channel = new BroadcastChannel('dosgames-files:' + home);
      this.channel.onmessage = e => this.received(e.data);
    });
  }

  openDb() {
    return new Promise((resolve, reject) => {
      const req = indexedDB.open(this.home, FILES_DB_VERSION);
      req.onupgradeneeded = () => {
        const db = req.result, tx = req.transaction;
        const store = db.objectStoreNames.contains(FILES_STORE) ? tx.objectStore(FILES_STORE)
                                                                : db.createObjectStore(FILES_STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => { this.db = req.result; resolve(); };
      req.onerror = () => reject(req.error);
    });
  }

  path(name) { return this.home + '/' + name; }

  // The name of a file directly in `home`, '' for anything else.
  nameOf(path) {
    const prefix = this.home + '/';
    if (!path || !path.startsWith(prefix)) return '';
    const name = path.slice(prefix.length);
    return name && !name.includes('/') ? name : '';
  }

  absolute(path) {
    try { return this.FS.lookupPath(path, { parent: false }).path; } catch (e) { /* not there yet */ }
    const FS = this.FS;
    return path.startsWith('/') ? path : FS.cwd() + '/' + path;
  }

  localStamp(name) {
    try { return this.FS.stat(this.path(name)).mtime.getTime(); } catch (e) { return -1; }
  }

  // Every change the program (or the page) makes to a file of `home`.
  hook() {
    const FS = this.FS, files = this;
    const { open, write, close, unlink, rename } = FS;
    FS.open = function (path, flags) {
      const stream = open.apply(FS, arguments);
      if (typeof stream.flags === 'number' && (stream.flags & O_ACCMODE) !== 0 &&
          (stream.flags & (O_CREAT | O_TRUNC))) stream.dosWritten = true;
      return stream;
    };
    FS.write = function (stream) {
      if (stream.node && FS.isFile(stream.node.mode)) stream.dosWritten = true;
      return write.apply(FS, arguments);
    };
    FS.close = function (stream) {
      const r = close.apply(FS, arguments);
      const name = files.nameOf(stream.path && files.absolute(stream.path));
      if (name && stream.dosWritten && !files.applying) files.changed(name);
      if (name && files.deferred.delete(name)) files.refresh(name);
      return r;
    };
    FS.unlink = function (path) {
      const name = files.nameOf(files.absolute(path));
      const r = unlink.apply(FS, arguments);
      if (name && !files.applying) files.deleted(name);
      return r;
    };
    FS.rename = function (from, to) {
      const was = files.nameOf(files.absolute(from));
      const r = rename.apply(FS, arguments);
      const now = files.nameOf(files.absolute(to));
      if (!files.applying) {
        if (was) files.deleted(was);
        if (now) files.changed(now);
      }
      return r;
    };
  }

  changed(name) { this.queue(name, 'put'); }
  deleted(name) { this.queue(name, 'delete'); }

  queue(name, what) {
    this.pending.set(name, what);
    this.run();
  }

  // Resolves when every change so far is stored.
  settled() {
    if (!this.running && !this.pending.size) return Promise.resolve();
    return new Promise(resolve => this.idle.push(resolve));
  }

  run() {
    if (this.running || !this.db) return;
    const next = this.pending.keys().next();
    if (next.done) {
      this.idle.splice(0).forEach(resolve => resolve());
      return;
    }
    const name = next.value, what = this.pending.get(name);
    this.pending.delete(name);
    this.running = true;
    const s = this.stats;
    s.inFlight++;
    s.maxInFlight = Math.max(s.maxInFlight, s.inFlight);
    const done = () => { s.inFlight--; this.running = false; this.run(); };
    (what === 'put' ? this.store(name) : this.remove(name)).then(done, err => {
      console.warn('DOS file ' + name + ' not stored:', err);
      done();
    });
  }

  // One transaction: the stored copy is replaced unless it is newer.
  transact(name, body) {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction([FILES_STORE], 'readwrite');
      const store = tx.objectStore(FILES_STORE);
      let result;
      const get = store.get(this.path(name));
      get.onsuccess = () => { result = body(store, get.result); };
      tx.oncomplete = () => resolve(result);
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error);
    });
  }

  store(name) {
    let data, stamp;
    try {
      data = this.FS.readFile(this.path(name));
      stamp = this.localStamp(name);
    } catch (e) {
      return Promise.resolve();  // deleted since
    }
    return this.transact(name, (store, stored) => {
      if (stored && stored.timestamp.getTime() > stamp) return 'older';
      store.put({ timestamp: new Date(stamp), mode: FILE_MODE, contents: data }, this.path(name));
      return 'stored';
    }).then(r => this.settle(name, r, stamp, false));
  }

  remove(name) {
    const at = Date.now();
    return this.transact(name, (store, stored) => {
      if (stored && stored.timestamp.getTime() > at) return 'older';
      store.delete(this.path(name));
      return 'stored';
    }).then(r => this.settle(name, r, at, true));
  }

  settle(name, result, stamp, deleted) {
    const s = this.stats;
    if (result === 'older') {
      // Another tab stored a newer copy: this tab takes it.
      s.refusedOlder++;
      return this.refresh(name);
    }
    if (deleted) { this.stamps.delete(name); s.deleted++; }
    else { this.stamps.set(name, stamp); s.saved++; }
    if (this.channel) this.channel.postMessage({ name, stamp, deleted });
    this.onChange(name, true);
  }

  received(message) {
    if (!message || typeof message.name !== 'string' || !this.nameOf(this.path(message.name))) return;
    this.stats.received++;
    this.refresh(message.name);
  }

  isOpen(name) {
    const node = (() => { try { return this.FS.lookupPath(this.path(name)).node; } catch (e) { return null; } })();
    return !!node && this.FS.streams.some(s => s && s.node === node);
  }

  // Takes the stored copy of `name` when it is newer than this tab's (or
  // drops the file when the store lost it after this tab's copy was made).
  refresh(name) {
    if (this.pending.has(name)) return Promise.resolve();
    if (this.isOpen(name)) {
      this.deferred.add(name);
      return Promise.resolve();
    }
    return new Promise((resolve, reject) => {
      const req = this.db.transaction([FILES_STORE], 'readonly').objectStore(FILES_STORE).get(this.path(name));
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    }).then(stored => {
      if (this.pending.has(name)) return;
      if (stored) this.take(name, stored);
      else this.drop(name);
    });
  }

  take(name, stored) {
    const stamp = stored.timestamp.getTime();
    if (this.localStamp(name) >= stamp) return;
    this.applying = true;
    try {
      this.FS.writeFile(this.path(name), stored.contents);
      this.FS.utime(this.path(name), stamp, stamp);
    } finally {
      this.applying = false;
    }
    this.stamps.set(name, stamp);
    this.onChange(name, false);
  }

  drop(name) {
    if (!this.stamps.has(name) || this.localStamp(name) > this.stamps.get(name)) return;
    this.applying = true;
    try { this.FS.unlink(this.path(name)); } catch (e) { /* gone already */ } finally { this.applying = false; }
    this.stamps.delete(name);
    this.onChange(name, false);
  }

  loadAll() {
    return new Promise((resolve, reject) => {
      const tx = this.db.transaction([FILES_STORE], 'readonly');
      const req = tx.objectStore(FILES_STORE).openCursor();
      req.onsuccess = () => {
        const cursor = req.result;
        if (!cursor) return resolve();
        const name = this.nameOf(String(cursor.key)), v = cursor.value;
        if (name && v && v.contents && this.FS.isFile(v.mode)) this.take(name, v);
        cursor.continue();
      };
      req.onerror = () => reject(req.error);
    });
  }

  list() {
    const FS = this.FS;
    if (!FS) return [];
    try {
      return FS.readdir(this.home).filter(n => n !== '.' && n !== '..' && FS.isFile(FS.stat(this.path(n)).mode)).sort();
    } catch (e) { return []; }
  }

  // A file the page writes (an upload, an import): stored as the program's are.
  write(name, data) {
    const stream = this.FS.open(this.path(name), 'w');
    this.FS.write(stream, data, 0, data.length, 0);
    this.FS.close(stream);
  }

  unlinkFile(name) { this.FS.unlink(this.path(name)); }
}

window.DosFiles = DosFiles;
