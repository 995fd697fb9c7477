// The functions of WebBridge.h, linked into the program with --js-library:
// they only turn the program's pointers into values and call the page's side
// (kfPage from page.js, kfText from page_text.js), which does the work.
mergeInto(LibraryManager.library, {
  kf_window_open: function (dialog, caption, width, height, iconPixels, iconWidth, iconHeight, owner) {
    var icon = iconPixels ? HEAPU32.subarray(iconPixels >> 2, (iconPixels >> 2) + iconWidth * iconHeight) : null;
    return kfPage.openWindow(!!dialog, UTF8ToString(caption), width, height, icon, iconWidth, iconHeight, owner);
  },
  kf_window_reveal: function (window, frame) {
    HEAP32.set(kfPage.revealWindow(window), frame >> 2);
  },
  kf_window_place: function (window, left, top) {
    kfPage.placeWindow(window, left, top);
  },
  kf_window_bounds: function (window, bounds) {
    HEAP32.set(kfPage.windowBounds(window), bounds >> 2);
  },
  kf_window_scale: function (window) {
    return kfPage.windowScale(window);
  },
  kf_window_activate: function (window) {
    kfPage.activateWindow(window);
  },
  kf_window_dispose: function (window) {
    kfPage.disposeWindow(window);
  },
  kf_window_present: function (window, rgba, left, top, width, height) {
    kfPage.present(window, new Uint8ClampedArray(HEAPU8.buffer, rgba, 4 * width * height), left, top, width, height);
  },
  kf_screen_size: function (size) {
    HEAP32.set(kfPage.screenSize(), size >> 2);
  },
  kf_event_poll: function (fields) {
    var event = kfPage.nextEvent();
    if (!event) return 0;
    HEAP32.set(event, fields >> 2);
    return 1;
  },
  kf_event_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      kfPage.sleep(timeoutMs, wakeUp);
    });
  },
  kf_yield: function (sliceMs) {
    if (!kfPage.runningFor(sliceMs)) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      kfPage.sleep(0, wakeUp);
    });
  },
  kf_font_metrics: function (family, numbers) {
    HEAP32.set(kfText.fontMetrics(UTF8ToString(family)), numbers >> 2);
  },
  kf_text_width: function (font, text) {
    return kfText.textWidth(UTF8ToString(font), UTF8ToString(text));
  },
  kf_text_coverage: function (font, text, width, height, originX, baseline, coverage) {
    kfText.textCoverage(UTF8ToString(font), UTF8ToString(text), width, height, originX, baseline,
                        HEAPU8.subarray(coverage, coverage + width * height));
  },
  kf_program_path: function (buffer, size) {
    return stringToUTF8(kfPage.programPath(), buffer, size);
  },
  kf_program_ended: function () {
    kfPage.ended(null);
  },
});
