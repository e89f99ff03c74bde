// Keeps the calculator working with no network once it has loaded: on installing, the page and
// what its manifest names are kept in a cache of this version; each request is then answered from
// the cache, and from the network only for what the cache does not hold. A new build changes
// this file (the version below), so the browser installs the new files and drops the old cache.
'use strict';

const kCache = 'quelmire-@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
                      .then((cache) => cache.addAll(kFiles))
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
