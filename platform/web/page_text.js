// Text for the browser seam, run ahead of the program (--pre-js, after
// page_load.js): the fonts shipped with the page, the line metrics read from
// their files, and lines drawn through a canvas of its own.
var kfText = (function () {
  'use strict';

  var FAMILIES = ['Comic Neue', 'DejaVu Sans'];
  var FILES = { 'Comic Neue': 'fonts/ComicNeue-Regular.otf', 'DejaVu Sans': 'fonts/DejaVuSans.ttf' };

  var metrics = {};
  var textCanvas = null, textContext = null;
  var advances = new Map();

  // The numbers the layout needs from a font file: units per em (head), the
  // Windows cell (OS/2 usWinAscent, usWinDescent) and the underline (post).
  function readMetrics(buffer) {
    var view = new DataView(buffer);
    var tables = {};
    var count = view.getUint16(4);
    for (var i = 0; i < count; ++i) {
      var record = 12 + 16 * i;
      var tag = String.fromCharCode(view.getUint8(record), view.getUint8(record + 1),
                                    view.getUint8(record + 2), view.getUint8(record + 3));
      tables[tag] = view.getUint32(record + 8);
    }
    var result = [1000, 800, 200, -100, 50];
    if (tables['head'] !== undefined) result[0] = view.getUint16(tables['head'] + 18);
    if (tables['OS/2'] !== undefined) {
      result[1] = view.getUint16(tables['OS/2'] + 74);
      result[2] = view.getUint16(tables['OS/2'] + 76);
    } else if (tables['hhea'] !== undefined) {
      result[1] = view.getInt16(tables['hhea'] + 4);
      result[2] = -view.getInt16(tables['hhea'] + 6);
    }
    if (tables['post'] !== undefined) {
      result[3] = view.getInt16(tables['post'] + 8);
      result[4] = view.getInt16(tables['post'] + 10);
    }
    return result;
  }

  function fontMetrics(family) {
    return metrics[family] || [0, 0, 0, 0, 0];
  }

  function contextFor() {
    if (!textCanvas) {
      textCanvas = document.createElement('canvas');
      textContext = textCanvas.getContext('2d', { willReadFrequently: true });
    }
    return textContext;
  }

  // Glyph by glyph at whole-pixel advances and without kerning, as the
  // desktop's renderer sets a line.
  function advance(font, character) {
    var id = font + '\n' + character;
    var width = advances.get(id);
    if (width === undefined) {
      var context = contextFor();
      context.font = font;
      context.fontKerning = 'none';
      width = Math.round(context.measureText(character).width);
      advances.set(id, width);
    }
    return width;
  }

  function textWidth(font, text) {
    var width = 0;
    for (var character of text) width += advance(font, character);
    return width;
  }

  function textCoverage(font, text, width, height, originX, baseline, coverage) {
    var context = contextFor();
    if (textCanvas.width < width || textCanvas.height < height) {
      textCanvas.width = Math.max(textCanvas.width, width);
      textCanvas.height = Math.max(textCanvas.height, height);
    }
    context.clearRect(0, 0, width, height);
    context.font = font;
    context.fontKerning = 'none';
    context.textBaseline = 'alphabetic';
    context.fillStyle = '#000';
    var x = originX;
    for (var character of text) {
      context.fillText(character, x, baseline);
      x += advance(font, character);
    }
    var data = context.getImageData(0, 0, width, height).data;
    for (var i = 0, n = width * height; i < n; ++i) coverage[i] = data[4 * i + 3];
  }

  // The fonts are on their way as soon as the script runs (the page has
  // asked for them ahead); the program starts once all are in place.
  var arriving = Promise.all(FAMILIES.map(function (family) {
    var url = kfLoad.preloaded('link[data-kf-font="' + family + '"]', FILES[family]);
    return kfLoad.fetchFile(url).then(function (response) {
      return response.arrayBuffer();
    }).then(function (buffer) {
      metrics[family] = readMetrics(buffer);
      var face = new FontFace(family, buffer);
      document.fonts.add(face);
      return face.load();
    });
  }));
  // Said at once: the program may not even have arrived.
  arriving.catch(function (error) {
    kfLoad.failed(error.file ? error : 'Die Schriften des Spiels ließen sich nicht laden (' + error.message + ').');
  });

  function loadFonts() {
    addRunDependency('kf-fonts');
    arriving.then(function () { removeRunDependency('kf-fonts'); }, function () {});
  }

  return { load: loadFonts, fontMetrics: fontMetrics, textWidth: textWidth, textCoverage: textCoverage };
})();
