// Keeps the whole site in a cache of this build's own, so that the game plays
// without a network after the first visit. The build writes the version (a
// hash of every file) and the list; a new build is a new worker with a new
// cache, which replaces the old one at once, so no page mixes the files of
// two builds but the one that was open while it came.
//
// Caches belong to the whole origin, and other sites (another copy of the
// game among them) may live beside this one: each name carries this
// worker's scope, only this scope's older caches are removed, and only the
// site's own files are answered; every other address goes to the network.
'use strict';

var VERSION = '@VERSION@';
var FILES = @FILES@;
var SCOPE = self.registration.scope;
var PREFIX = 'kistenflitz ' + SCOPE + ' ';
var CACHE = PREFIX + VERSION;

// The site's own addresses, without query or fragment.
var OWN = {};
FILES.forEach(function (file) { OWN[new URL(file, SCOPE).href] = true; });
var PAGE = new URL('index.html', SCOPE).href;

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
  var url = new URL(request.url);
  url.search = url.hash = '';
  var address = url.href;
  // The page under each of its addresses (the folder, a query); the site's
  // other files under their own; nothing else.
  var lookup = null;
  if (request.mode === 'navigate' && (address === SCOPE || address === PAGE)) lookup = PAGE;
  else if (OWN[address]) lookup = address;
  if (!lookup) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(lookup, { ignoreSearch: true });
  }).then(function (found) {
    return found || fetch(request);
  }));
});
