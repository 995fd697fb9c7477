// Loading the game, run first of the page's scripts (--pre-js): the program's
// wasm fetched from the address the page preloads, a German notice instead of
// a blank page when anything the game needs cannot be had, and the service
// worker that keeps the site for playing offline.
var kfLoad = (function () {
  'use strict';

  var fromFile = location.protocol === 'file:';
  var failedAlready = false;

  // The address of a file the page requests ahead (index.html's preloads),
  // or its plain name on a page without them.
  function preloaded(selector, fallback) {
    var link = document.querySelector(selector);
    return link ? link.href : fallback;
  }

  // Says what went wrong and what to do, in place of the loading notice.
  function failed(reason) {
    if (failedAlready) return;
    failedAlready = true;
    var box = document.getElementById('kf-failed');
    var status = document.getElementById('kf-status');
    if (status) status.hidden = true;
    document.body.dataset.kfState = 'failed';
    if (!box) return;
    box.querySelector('.kf-reason').textContent = reason;
    var advice = box.querySelector('.kf-advice');
    advice.textContent = '';
    if (fromFile) {
      // The browser lets no page from a file load further files: only a web server helps.
      advice.append('Die Seite ist als Datei geöffnet; so lädt der Browser das Spiel nicht. Bitte über einen ' +
                    'Webserver öffnen, etwa mit ');
      var code = document.createElement('code');
      code.textContent = 'tools/serve-web.sh';
      advice.append(code, ' (dann http://127.0.0.1:8000/) oder mit jedem anderen Webserver.');
    } else if (navigator.onLine === false) {
      advice.textContent = 'Der Browser ist offline: bitte die Verbindung herstellen und die Seite neu laden.';
    } else {
      advice.textContent = 'Bitte die Verbindung prüfen und die Seite neu laden.';
    }
    box.hidden = false;
  }

  // A fetch that fails with a message naming the file and the cause.
  function fetchFile(url) {
    var name = decodeURIComponent(new URL(url, location.href).pathname.split('/').pop());
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return response;
    }, function () {
      throw new Error(name + ' kam nicht an');
    });
  }

  var wasmUrl = preloaded('link[data-kf="wasm"]', 'kistenflitz.wasm');
  Module['instantiateWasm'] = function (imports, receive) {
    fetchFile(wasmUrl).then(function (response) {
      if (WebAssembly.instantiateStreaming && response.headers.get('Content-Type') === 'application/wasm')
        return WebAssembly.instantiateStreaming(response, imports);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (error) {
      failed('Das Programm ließ sich nicht laden (' + error.message + ').');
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
