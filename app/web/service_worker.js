// The page's service worker: after one visit the game starts and plays with no network. Each build's
// files are kept together in a cache named by a hash of them all (cmake/web/page_worker.cmake writes
// it in below), so a page is always served whole from one build. A new build's worker
// differs from the old by that hash: the browser installs it on the next load, it fetches the new files
// (each checked with the server against what the HTTP cache holds, so a file the page has just loaded
// comes back as "not modified", not sent twice) and drops the old cache, and the load after that is the
// new build.
const version = '@PAGE_VERSION@';
const cacheName = 'pellmora-' + version;
const files = [@PAGE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
                      .then((cache) => cache.addAll(files.map((f) => new Request(f, {cache: 'no-cache'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((n) => n.startsWith('pellmora-') && n !== cacheName)
                                                       .map((n) => caches.delete(n))))
                      .then(() => self.clients.claim()));
});

// The page's own files from this build's cache; the address's flags (?mode=1) do not make another page.
// Anything else, the board's requests among it, goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  // The board's answers are the server's of the moment, never the cache's.
  if (request.method !== 'GET' || url.origin !== self.location.origin || url.pathname.startsWith('/api/')) return;
  event.respondWith(caches.open(cacheName)
                        .then((cache) => cache.match(request, {ignoreSearch: true}))
                        .then((kept) => kept || fetch(request)));
});
