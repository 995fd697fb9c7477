// The page's side of the browser seam, run ahead of the program (--pre-js):
// windows as canvases in frames of the page, the input queue that the wait
// sleeps on, and the notice when the program has ended (text: page_text.js).
var kfPage = (function () {
  'use strict';

  // The numbers of WebBridge.h.
  var MOUSE_DOWN = 0, MOUSE_UP = 1, KEY_DOWN = 2, KEY_UP = 3, CLOSE_REQUEST = 4, EXPOSED = 5, MOUSE_MOVE = 6,
      FOCUS_LOST = 7, SCALE_CHANGED = 8;
  var KEYS = { 'Enter': 0, ' ': 1, 'Spacebar': 1, 'Tab': 2, 'Escape': 3, 'Esc': 3 };
  var scriptPath = document.currentScript ? new URL(document.currentScript.src).pathname : 'kistenflitz.js';

  // handle -> { handle, dialog, owner, frame, canvas, context, shown, focused,
  //             width, height (logical), chrome (CSS pixels), scale }
  var windows = {};
  var nextHandle = 1;
  var active = 0;    // the window the keys go to
  var capture = 0;   // the window that hears the mouse from a press to the release
  var queue = [];
  var wake = null;   // the sleeping wait's resumption
  var wakeTimer = 0;
  var awake = 0;     // when the program last woke from a wait
  var finished = false;

  // --- input ---

  function push(event) {
    // Motion is only ever wanted where the pointer is now: one waiting
    // movement is brought up to date instead of queueing another.
    var last = queue[queue.length - 1];
    if (event.kind === MOUSE_MOVE && last && last.kind === MOUSE_MOVE && last.window === event.window) {
      last.x = event.x;
      last.y = event.y;
      last.time = event.time;
      return;
    }
    queue.push(event);
    if (!wake) return;
    var resume = wake;
    wake = null;
    clearTimeout(wakeTimer);
    resume(1);
  }

  function sleep(timeoutMs, wakeUp) {
    if (queue.length) {
      wakeUp(1);
      return;
    }
    var resume = function (result) {
      awake = performance.now();
      wakeUp(result);
    };
    wake = resume;
    if (timeoutMs >= 0) {
      wakeTimer = setTimeout(function () {
        if (wake !== resume) return;
        wake = null;
        resume(0);
      }, Math.min(timeoutMs, 0x7fffffff));
    }
  }

  // Whether the program has held the browser for `sliceMs` since it last woke.
  function runningFor(sliceMs) {
    return performance.now() - awake >= sliceMs;
  }

  function nextEvent() {
    var e = queue.shift();
    if (!e) return null;
    return [e.kind, e.window, e.time, e.x || 0, e.y || 0, e.button || 0, e.key || 0, e.shift ? 1 : 0,
            e.width || 0, e.height || 0, Math.round((e.scale || 0) * 1e6)];
  }

  // Input is stamped on the clock of performance.now(), the program's NowMs.
  function stamp(event) {
    var now = performance.now();
    var time = event.timeStamp;
    return Math.floor(time > 0 && time <= now + 1000 ? time : now);
  }

  // Where the pointer is, in the canvas's device pixels.
  function pointIn(record, event) {
    var box = record.canvas.getBoundingClientRect();
    var across = box.width > 0 ? record.canvas.width / box.width : 1;
    var down = box.height > 0 ? record.canvas.height / box.height : 1;
    return { x: Math.floor((event.clientX - box.left) * across), y: Math.floor((event.clientY - box.top) * down) };
  }

  // A window with a modal dialog open over it takes no activation.
  function blocked(handle) {
    for (var key in windows) {
      var other = windows[key];
      if (other.dialog && other.shown && other.owner === handle) return true;
    }
    return false;
  }

  // A press or a release, of mouse, pen and touch alike (pointer events: a
  // tap is a click). The press goes to the window under it (`pressed`),
  // which holds the pointer until the release; the release goes to that
  // window wherever it happens. Cancelling the press keeps the browser from
  // making up mouse events of its own afterwards (which would count twice)
  // and from moving the focus.
  function mouseButton(kind, event, pressed) {
    if (!event.isPrimary) return;
    var record = pressed;
    if (kind === MOUSE_DOWN) {
      event.preventDefault();
      if (!blocked(record.handle)) activateWindow(record.handle);
      if (!capture) capture = record.handle;
    } else {
      record = windows[capture];
      if (!record) {
        for (var key in windows)
          if (windows[key].canvas === event.target) record = windows[key];
      }
      if (event.buttons === 0) capture = 0;
      if (!record) return;
    }
    var point = pointIn(record, event);
    push({ kind: kind, window: record.handle, time: stamp(event), x: point.x, y: point.y, button: event.button + 1 });
  }

  // While a button is held the captured window follows the pointer, inside and out.
  function mouseMove(event) {
    if (!event.isPrimary) return;
    var record = windows[capture];
    if (!record || event.buttons === 0) return;
    var point = pointIn(record, event);
    push({ kind: MOUSE_MOVE, window: record.handle, time: stamp(event), x: point.x, y: point.y });
  }

  // Keys belong to the window whose client area has the page's focus. Tab
  // moves the focus among the game's buttons; Shift+Tab is the page's, so
  // that the keyboard also reaches the frame's close button (no screen of
  // the game shows more than two buttons, so Tab alone reaches each).
  function key(record, kind, event) {
    var code = KEYS[event.key];
    if (code === undefined || event.ctrlKey || event.altKey || event.metaKey) return;
    if (code === KEYS['Tab'] && event.shiftKey) return;
    if (record.handle !== active || blocked(record.handle)) return;
    event.preventDefault();
    push({ kind: kind, window: record.handle, time: stamp(event), key: code, shift: event.shiftKey });
  }

  // The keyboard focus leaves a window when its client area loses the page's
  // focus: to the close button, another window, the backdrop, another
  // program or tab. What it held must come up then, without a click.
  function focusLost(record) {
    if (!record.focused || !windows[record.handle]) return;
    record.focused = false;
    push({ kind: FOCUS_LOST, window: record.handle, time: Math.floor(performance.now()) });
  }

  // A gesture the browser takes over ends the press off the window: no click.
  function pressCancelled(event) {
    var record = windows[capture];
    if (!event.isPrimary || !record) return;
    capture = 0;
    push({ kind: MOUSE_UP, window: record.handle, time: stamp(event), x: -1, y: -1, button: event.button + 1 });
  }

  document.addEventListener('pointerup', function (event) { mouseButton(MOUSE_UP, event, null); });
  document.addEventListener('pointermove', mouseMove);
  document.addEventListener('pointercancel', pressCancelled);
  // A press on the page around the windows (or on a window a dialog blocks)
  // leaves the keyboard where it is: the page holds nothing else to type into.
  document.addEventListener('mousedown', function (event) {
    var target = event.target;
    if (target === document.documentElement || target === document.body || target === screenElement())
      event.preventDefault();
  });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && windows[active]) focusLost(windows[active]);
  });

  // --- windows ---

  // The icon as a PNG, made after the fact (encoding it is slow), for the
  // title bar's picture and the page's icon.
  function iconImage(pixels, width, height, ready) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    var image = context.createImageData(width, height);
    var out = new Uint32Array(image.data.buffer);
    // 0xAARRGGBB words to the canvas's bytes R, G, B, A (little-endian).
    for (var i = 0; i < out.length; ++i) {
      var p = pixels[i];
      out[i] = (p & 0xff00ff00) | ((p >>> 16) & 0xff) | ((p & 0xff) << 16);
    }
    context.putImageData(image, 0, 0);
    canvas.toBlob(function (blob) { if (blob) ready(URL.createObjectURL(blob)); }, 'image/png');
  }

  function screenElement() {
    return document.getElementById('kf-screen') || document.body;
  }

  function openWindow(dialog, caption, width, height, icon, iconWidth, iconHeight, owner) {
    var handle = nextHandle++;
    var frame = document.createElement('div');
    frame.className = dialog ? 'kf-window kf-dialog' : 'kf-window';
    frame.hidden = true;
    var bar = document.createElement('div');
    bar.className = 'kf-title';
    var image = null;
    if (icon) {
      image = document.createElement('img');
      image.className = 'kf-icon';
      image.alt = '';
      image.width = image.height = 16;
      bar.appendChild(image);
    }
    var text = document.createElement('span');
    text.className = 'kf-caption';
    text.textContent = caption;
    bar.appendChild(text);
    var close = document.createElement('button');
    close.className = 'kf-close';
    close.type = 'button';
    close.title = 'Schließen';
    close.setAttribute('aria-label', 'Fenster schließen');
    close.textContent = '\u00d7';
    bar.appendChild(close);
    var canvas = document.createElement('canvas');
    canvas.className = 'kf-client';
    // For assistive technology: an application that takes its own keys.
    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'application');
    canvas.setAttribute('aria-label', (dialog ? 'Meldung: ' : 'Spielfeld: ') + caption);
    frame.appendChild(bar);
    frame.appendChild(canvas);
    screenElement().appendChild(frame);
    var chrome = kfFit.measureChrome(frame, canvas);
    var scale = kfFit.scaleFor(width, height, chrome);
    kfFit.sizeCanvas(canvas, width, height, scale);

    // Our pixels come from memory, and whoever reads them back (a test, a
    // screenshot) reads them from memory too: the canvas stays in memory.
    var record = { handle: handle, dialog: dialog, owner: owner, frame: frame, canvas: canvas,
                   context: canvas.getContext('2d', { willReadFrequently: true }), shown: false, focused: false,
                   width: width, height: height, chrome: chrome, scale: scale };
    windows[handle] = record;
    canvas.addEventListener('pointerdown', function (event) { mouseButton(MOUSE_DOWN, event, record); });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    canvas.addEventListener('keydown', function (event) { key(record, KEY_DOWN, event); });
    canvas.addEventListener('keyup', function (event) { key(record, KEY_UP, event); });
    canvas.addEventListener('focus', function () { record.focused = true; });
    canvas.addEventListener('blur', function () { focusLost(record); });
    canvas.addEventListener('contextrestored', function () { push({ kind: EXPOSED, window: handle, time: 0 }); });
    close.addEventListener('pointerdown', function (event) { event.stopPropagation(); });
    close.addEventListener('click', function () {
      push({ kind: CLOSE_REQUEST, window: handle, time: Math.floor(performance.now()) });
    });
    frame.addEventListener('pointerdown', function () {
      if (!blocked(handle)) activateWindow(handle);
    });
    draggable(record, bar);
    // The page's title and icon are the taskbar entry: the main window's, or
    // the error box's when the program stops before it has a main window.
    var entry = !dialog || !windows[owner];
    if (image) {
      // The pixels are the program's: copied now, before it goes on.
      iconImage(icon.slice(), iconWidth, iconHeight, function (url) {
        image.src = url;
        if (entry) setFavicon(url);
      });
    }
    if (entry) {
      document.title = caption;
      document.body.dataset.kfState = 'running';
      kfLoad.started();
      if (dialog) hideStatus();
    }
    return handle;
  }

  // The title bar moves its window within the page, as a title bar does on
  // the desktop, and like a desktop's it stays within reach: a drag ends
  // with the whole bar on the page (which does not scroll while the game
  // runs), never under an edge where no finger finds it again.
  function draggable(record, bar) {
    var grip = null;
    bar.addEventListener('pointerdown', function (event) {
      if (event.button !== 0 || event.target.closest('.kf-close') || blocked(record.handle)) return;
      event.preventDefault();
      activateWindow(record.handle);
      hideStatus();
      bar.setPointerCapture(event.pointerId);
      grip = { x: event.clientX - record.frame.offsetLeft, y: event.clientY - record.frame.offsetTop };
    });
    bar.addEventListener('pointermove', function (event) {
      if (!grip) return;
      var room = kfFit.viewport(), frame = record.frame;
      var foot = bar.getBoundingClientRect().bottom - frame.getBoundingClientRect().top;
      placeFrame(record, within(Math.round(event.clientX - grip.x), room.width - frame.offsetWidth),
                 within(Math.round(event.clientY - grip.y), Math.floor(room.height - foot)));
    });
    var release = function () { grip = null; };
    bar.addEventListener('pointerup', release);
    bar.addEventListener('pointercancel', release);
  }

  // `value` between 0 and `most` (0 when there is no room at all).
  function within(value, most) {
    return Math.max(0, Math.min(value, most));
  }

  // The loading notice waits under the main window (page_load.js) until
  // the window moves off it or the game ends.
  function hideStatus() {
    var status = document.getElementById('kf-status');
    if (status) status.hidden = true;
  }

  function setFavicon(url) {
    var link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.href = url;
  }

  function revealWindow(handle) {
    var record = windows[handle];
    if (!record) return [0, 0, 0, 0];
    record.frame.hidden = false;
    record.shown = true;
    // The owner of a modal dialog is out of reach until it closes: neither
    // the pointer nor the Tab key gets there.
    if (record.dialog && windows[record.owner]) windows[record.owner].frame.inert = true;
    activateWindow(handle);
    var outer = record.frame.getBoundingClientRect(), client = record.canvas.getBoundingClientRect();
    return [device(client.left - outer.left), device(client.top - outer.top), device(outer.right - client.right),
            device(outer.bottom - client.bottom)];
  }

  // The program's geometry is in device pixels, the page's in CSS pixels.
  function device(css) {
    return Math.round(css * kfFit.ratio());
  }

  function placeWindow(handle, left, top) {
    placeFrame(windows[handle], left / kfFit.ratio(), top / kfFit.ratio());
  }

  function placeFrame(record, left, top) {
    if (!record) return;
    record.frame.style.left = left + 'px';
    record.frame.style.top = top + 'px';
  }

  function windowBounds(handle) {
    var record = windows[handle];
    if (!record) return [0, 0, 0, 0];
    var box = record.frame.getBoundingClientRect(), screen = screenElement().getBoundingClientRect();
    return [device(box.left - screen.left), device(box.top - screen.top), device(box.width), device(box.height)];
  }

  function windowScale(handle) {
    var record = windows[handle];
    return record ? record.scale : 1;
  }

  // After a change of the viewport each window takes the scale that fits it
  // now, and stands in the middle again (a dialog over its owner) when its
  // scale changed or it would no longer be whole on the page.
  function refit() {
    var room = kfFit.viewport();
    var order = Object.keys(windows).map(function (key) { return windows[key]; });
    order.sort(function (a, b) { return a.dialog - b.dialog; });
    order.forEach(function (record) {
      var scale = kfFit.scaleFor(record.width, record.height, record.chrome);
      var changed = Math.abs(scale - record.scale) > 1e-9;
      if (changed) {
        record.scale = scale;
        kfFit.sizeCanvas(record.canvas, record.width, record.height, scale);
        push({ kind: SCALE_CHANGED, window: record.handle, time: Math.floor(performance.now()),
               width: record.canvas.width, height: record.canvas.height, scale: scale });
      }
      if (!record.shown) return;
      var frame = record.frame;
      var whole = frame.offsetLeft >= 0 && frame.offsetTop >= 0 && frame.offsetLeft + frame.offsetWidth <= room.width &&
                  frame.offsetTop + frame.offsetHeight <= room.height;
      if (!changed && whole) return;
      var over = record.dialog && windows[record.owner] ? windows[record.owner].frame : null;
      var left = over ? over.offsetLeft + (over.offsetWidth - frame.offsetWidth) / 2 : (room.width - frame.offsetWidth) / 2;
      var top = over ? over.offsetTop + (over.offsetHeight - frame.offsetHeight) / 2
                     : (room.height - frame.offsetHeight) / 2;
      placeFrame(record, Math.max(0, Math.floor(left)), Math.max(0, Math.floor(top)));
      hideStatus();
    });
  }
  kfFit.watch(refit);

  function activateWindow(handle) {
    var record = windows[handle];
    if (!record) return;
    active = handle;
    for (var key in windows) windows[key].frame.classList.toggle('kf-active', windows[key].handle === handle);
    // The client area takes the page's focus; the one before loses it.
    if (record.shown) record.canvas.focus({ preventScroll: true });
  }

  function disposeWindow(handle) {
    var record = windows[handle];
    if (!record) return;
    delete windows[handle];
    record.frame.remove();
    if (record.dialog && windows[record.owner]) windows[record.owner].frame.inert = false;
    if (capture === handle) capture = 0;
    if (active === handle) active = 0;
  }

  // The bytes come in the canvas's order, straight from the program's memory.
  function present(handle, rgba, left, top, width, height) {
    var record = windows[handle];
    if (!record) return;
    record.context.putImageData(new ImageData(rgba, width, height), left, top);
  }

  function screenSize() {
    var room = kfFit.viewport();
    return [device(room.width), device(room.height)];
  }

  // --- the end ---

  function ended(reason) {
    if (finished) return;
    finished = true;
    for (var key in windows) windows[key].frame.remove();
    windows = {};
    active = capture = 0;
    document.body.dataset.kfState = 'ended';
    hideStatus();
    var notice = document.getElementById('kf-ended');
    if (!notice) return;
    var why = notice.querySelector('.kf-reason');
    if (why && reason) why.textContent = reason;
    notice.hidden = false;
    var again = notice.querySelector('button');
    if (again) again.focus();
  }

  Module['preRun'] = [kfText.load].concat(Module['preRun'] || []);
  Module['onAbort'] = function () {
    ended('Das Spiel ist mit einem Fehler abgebrochen.');
  };

  return {
    openWindow: openWindow, revealWindow: revealWindow, placeWindow: placeWindow, windowBounds: windowBounds,
    activateWindow: activateWindow, disposeWindow: disposeWindow, present: present, screenSize: screenSize,
    windowScale: windowScale,
    nextEvent: nextEvent, sleep: sleep, runningFor: runningFor, programPath: function () { return scriptPath; }, ended: ended,
  };
})();
