// The service worker: keeps the page's files so that it opens and answers
// offline once it has been visited.  The build writes the list of files and
// a version drawn from their contents; a new version replaces the old
// files as a whole.
const VERSION = '@PAGE_VERSION@';
const FILES = [@PAGE_FILES@];
const CACHE = 'gagestack-' + VERSION;

self.addEventListener('install', (event) => {
  // From the server itself, not the browser's HTTP cache, which may still
  // hold the files of the version before.
  const fresh = FILES.map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('gagestack-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's own files from the cache first; the folder itself is its
// index.html.  Anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(event.request)));
});
