// Keeps the calculator working with no network once it has loaded: on installing, the page and
// what its manifest names are kept in a cache of this version; each request is then answered from
// the cache, and from the network only for what the cache does not hold. A new build changes
// this file (the version and the files' hashes below), so the browser, which looks for a new
// worker each time the page is opened, installs it with the new files and drops the old cache;
// the page opened then is still the old one, the next is the new one.
'use strict';

const kCache = 'quelmire-@VERSION@';
// Each file kept, with the hash of its contents in this build.
const kFiles = @FILES@;

// One file into the cache. The worker is installed by the page once it has started, so the
// browser has just downloaded that page: it is taken from the browser's HTTP cache where that
// holds this build's bytes (the hash says), so that a first visit fetches each file once. Any
// other copy there (an older page) is not kept: the file is asked of the server again, which
// answers for itself (a host may rewrite what it serves, so its answer needs no hash).
function keep(cache, name, integrity) {
  const answer = (options) => fetch(new Request(name, options)).then((response) => {
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return response;
  });
  return answer({cache: 'force-cache', integrity})
      .catch(() => answer({cache: 'no-cache'}))
      .then((response) => cache.put(name, response));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
                      .then((cache) => Promise.all(Object.entries(kFiles).map(
                          ([name, integrity]) => keep(cache, name, integrity))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((key) => key.startsWith('quelmire-') &&
                                                                     key !== kCache)
                                                      .map((key) => caches.delete(key))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((kept) => kept || fetch(event.request)));
});
