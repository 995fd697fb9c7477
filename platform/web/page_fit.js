// The windows fitted to the viewport, run ahead of the program (--pre-js,
// before page.js). A window keeps its natural size where it fits and is
// scaled down where it does not (a phone, a small browser window); its
// device scale is that fit times the screen's device pixel ratio, so the
// canvas holds one pixel per device pixel and text stays crisp at every zoom.
// The frame around it (title bar, close button) keeps its size, so that the
// caption stays legible however small the window becomes.
var kfFit = (function () {
  'use strict';

  var SMALLEST = 0.25, LARGEST = 8;  // the scales the program takes

  function ratio() {
    return window.devicePixelRatio || 1;
  }

  function viewport() {
    var root = document.documentElement;
    return { width: root.clientWidth, height: root.clientHeight };
  }

  // The frame's share of the outer size, in CSS pixels: measured once per
  // window, the frame laid out but not yet shown.
  function measureChrome(frame, canvas) {
    var hidden = frame.hidden;
    frame.hidden = false;
    frame.style.visibility = 'hidden';
    var chrome = { width: frame.offsetWidth - canvas.offsetWidth, height: frame.offsetHeight - canvas.offsetHeight };
    frame.style.visibility = '';
    frame.hidden = hidden;
    return chrome;
  }

  // Device pixels per logical pixel for a client of width x height logical
  // pixels inside a frame of `chrome`.
  function scaleFor(width, height, chrome) {
    var room = viewport();
    var fit = Math.min(1, (room.width - chrome.width) / width, (room.height - chrome.height) / height);
    var scale = (fit > 0 ? fit : 0) * ratio();
    return Math.min(LARGEST, Math.max(SMALLEST, scale));
  }

  // The canvas at `scale`: its backing store in device pixels (the program's
  // rounding, DeviceScale's Length), its size on the page those pixels.
  function sizeCanvas(canvas, width, height, scale) {
    canvas.width = Math.round(width * scale);
    canvas.height = Math.round(height * scale);
    canvas.style.width = canvas.width / ratio() + 'px';
    canvas.style.height = canvas.height / ratio() + 'px';
  }

  // Calls `changed` after every change of the viewport's size or of the
  // device pixel ratio (the browser's zoom, another screen, a rotation).
  function watch(changed) {
    window.addEventListener('resize', changed);
    var listen = function () {
      var query = window.matchMedia('(resolution: ' + ratio() + 'dppx)');
      var once = function () {
        query.removeEventListener('change', once);
        listen();
        changed();
      };
      query.addEventListener('change', once);
    };
    listen();
  }

  return { ratio: ratio, viewport: viewport, measureChrome: measureChrome, scaleFor: scaleFor,
           sizeCanvas: sizeCanvas, watch: watch };
})();
