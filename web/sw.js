// The service worker: keeps the page's files so that it opens and answers
// offline once it has been visited.  The build writes the list of files and
// a version drawn from their contents; each version has a cache of its own.
// A new version's files are fetched in the background while the old one
// goes on serving; it then waits, and the page offers to reload, until the
// user takes it (the page's Reload).  A page is served wholly from the
// version it started with.
const VERSION = '@PAGE_VERSION@';
const FILES = [@PAGE_FILES@];
const CACHE = 'gagestack-' + VERSION;

self.addEventListener('install', (event) => {
  // From the server itself, not the browser's HTTP cache, which may still
  // hold the files of the version before.
  const fresh = FILES.map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)));
});

// The user took the new version: it replaces the one that serves now.
self.addEventListener('message', (event) => {
  if (event.data && event.data.kind === 'take-over') self.skipWaiting();
});

// The caches of other versions go once this one serves.  On the first
// visit it also serves the page that installed it, so that the page works
// offline from then on.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('gagestack-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's own files from this version's cache; the folder itself is its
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
