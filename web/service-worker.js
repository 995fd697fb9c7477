// Keeps the whole site in a cache of this build's own, so that the game plays
// without a network after the first visit. The build writes the version (a
// hash of every file) and the list; a new build is a new worker with a new
// cache, which replaces the old one at once, so no page mixes the files of
// two builds but the one that was open while it came.
'use strict';

var VERSION = '@VERSION@';
var FILES = @FILES@;
var PREFIX = 'kistenflitz-';
var CACHE = PREFIX + VERSION;

self.addEventListener('install', function (event) {
  // Revalidated, not taken blindly from the browser's cache: what the page
  // has just loaded comes back as "not modified", the rest over the wire.
  var requests = FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); });
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(requests);
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  // Every address of the page (the folder, a query) is the page.
  var lookup = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(lookup, { ignoreSearch: true });
  }).then(function (found) {
    return found || fetch(request);
  }));
});
