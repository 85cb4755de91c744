// Keeps a copy of the game's files so the page starts without a network. Online, every file
// is asked for again (a short 304 while it is unchanged) and the copy follows it; offline, the
// copy answers. The page registers it once the music has arrived too, so the copy is made from
// the browser's cache instead of a second download.
'use strict';

const CACHE = 'orlena';
const FILES = ['./', 'index.html', 'page.js', 'orlena.js', 'orlena.wasm', 'orlena.data', 'late.json',
  'manifest.webmanifest', 'favicon.png', 'icon-48.png', 'icon-128.png', 'icon-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const list = await (await fetch('late.json')).json();
    await cache.addAll(FILES.concat(list.files.map((f) => f.name)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// Only the game's own files are kept (the music streamed in under sound/); a test page
// passing through is not.
const scope = new URL(self.registration.scope).pathname;
const kept = (url) => {
  const name = url.pathname.startsWith(scope) ? url.pathname.slice(scope.length) : '';
  return FILES.includes(name || './') || /^sound\/[\w.]+$/.test(name);
};

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !kept(url)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const copy = await cache.match(request, { ignoreSearch: true });
    try {
      const response = await fetch(request, { cache: 'no-cache' });
      const tag = response.headers.get('ETag');
      // An unchanged file (the same tag) is not written to the copy again.
      if (response.ok && (!copy || !tag || copy.headers.get('ETag') !== tag)) {
        await cache.put(request, response.clone());
      }
      return response;
    } catch (e) {
      if (copy) return copy;
      throw e;
    }
  })());
});
