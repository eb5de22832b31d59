// The page's service worker: every file of the site it fetches is kept, so
// the page and each program played once start again without the network.
// The network comes first (a new build shows at once); the kept copy serves
// when it fails.
'use strict';

const CACHE = 'dosgames-v1';
const PAGE_FILES = ['./', 'page.js', 'files.js', 'zip.js', 'speaker-worklet.js', 'programs.js', 'manifest.webmanifest',
                    'icon.svg', 'apple-touch-icon.png'];

// The manifest's icons, the shortcuts' too.
function manifestIcons() {
  return fetch('manifest.webmanifest').then(r => r.json()).then(m =>
    [...m.icons, ...(m.shortcuts || []).flatMap(s => s.icons || [])].map(i => i.src));
}

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => manifestIcons().then(icons => cache.addAll([...new Set([...PAGE_FILES, ...icons])])))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page names the files of the program it started (fetched before this
// worker took the page over).
self.addEventListener('message', event => {
  const keep = event.data && event.data.keep;
  if (Array.isArray(keep)) event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(keep)));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's links differ only in their query: one copy of the page serves them all.
  const key = request.mode === 'navigate' ? new URL('./', location.href).href : request.url.split('?')[0];
  event.respondWith(fetch(request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then(cache => cache.put(key, copy)));
    }
    return response;
  }).catch(() => caches.match(key).then(kept => kept || Response.error())));
});
