// Loading the game, run first of the page's scripts (--pre-js): the program's
// wasm fetched from the address the page preloads, a German notice instead of
// a blank page when anything the game needs cannot be had, and the service
// worker that keeps the site for playing offline.
var kfLoad = (function () {
  'use strict';

  var fromFile = location.protocol === 'file:';

  // The address of a file the page requests ahead (index.html's preloads),
  // or its plain name on a page without them.
  function preloaded(selector, fallback) {
    var link = document.querySelector(selector);
    return link ? link.href : fallback;
  }

  // Says what went wrong and what to do, in place of the loading notice
  // (index.html's kfFailed words it): `problem` is fetchFile's error, or
  // another reason as text.
  function failed(problem) {
    if (typeof kfFailed === 'function') {
      if (problem && problem.file) kfFailed(problem.file, problem.status);
      else kfFailed('', 0, String(problem));
      return;
    }
    document.body.dataset.kfState = 'failed';
  }

  // A fetch that fails with the file's name, and the server's answer when
  // there was one (0: none came, the connection is gone).
  function fetchFile(url) {
    var name = decodeURIComponent(new URL(url, location.href).pathname.split('/').pop());
    function problem(status) {
      var error = new Error(name + (status ? ': ' + status : ' kam nicht an'));
      error.file = name;
      error.status = status;
      return error;
    }
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw problem(response.status);
      return response;
    }, function () {
      throw problem(0);
    });
  }

  // Nothing loads into a page opened from a file: said at once, not when
  // the first file has failed.
  if (fromFile) failed('');

  var wasmUrl = preloaded('link[data-kf="wasm"]', 'kistenflitz.wasm');
  Module['instantiateWasm'] = function (imports, receive) {
    fetchFile(wasmUrl).then(function (response) {
      if (WebAssembly.instantiateStreaming && response.headers.get('Content-Type') === 'application/wasm')
        return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (error) {
      failed(error.file ? error : 'Das Programm ließ sich nicht starten (' + error.message + ').');
    });
    return {};
  };

  // Once the game runs, the worker fetches what it has not yet seen; before
  // then it would only compete with the game for the line.
  function keepForOffline() {
    if (fromFile || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(function () {
      // Without the worker the game still plays; it only needs the network next time.
    });
  }

  // The loading notice goes under the game's window, which covers it, rather
  // than out of the page: the browser keeps it as the page's first content,
  // shown as soon as the page arrived.
  function started() {
    var status = document.getElementById('kf-status');
    if (status) status.setAttribute('aria-hidden', 'true');
    keepForOffline();
  }

  return { failed: failed, fetchFile: fetchFile, preloaded: preloaded, started: started };
})();
