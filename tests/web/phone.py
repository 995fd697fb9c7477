"""The game on a phone: Chromium with a phone's metrics (390 x 844 CSS
pixels, device pixel ratio 3, touch), upright and turned. The window must be
whole on the screen, its canvas in device pixels, taps must play as clicks,
a double tap must not zoom, and turning the phone must fit it anew."""
import base64
import os
import time

from harness import GREEN, START_BUTTON, WIDTH, HEIGHT, places

COUNTER = (504, 0, 57, 49)
RATIO = 3


def emulate(page, width, height):
    page.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=RATIO, mobile=True)
    page.cdp("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def geometry(page):
    return page.js("""
        var f = document.querySelector('.kf-window:not(.kf-dialog)'), c = f.querySelector('canvas');
        var fr = f.getBoundingClientRect(), cr = c.getBoundingClientRect();
        return { frame: [fr.left, fr.top, fr.right, fr.bottom], client: [cr.left, cr.top, cr.width, cr.height],
                 backing: [c.width, c.height], view: [innerWidth, innerHeight], ratio: devicePixelRatio,
                 zoom: visualViewport.scale, scrolled: [scrollX, scrollY] };""")


def logical_pixel(page, x, y):
    """The canvas's colour at logical (x, y), whatever its scale."""
    return tuple(page.js("""
        var c = document.querySelector('.kf-window:not(.kf-dialog) canvas');
        var d = c.getContext('2d').getImageData(Math.floor((arguments[0] + 0.5) * c.width / arguments[2]),
                                                Math.floor((arguments[1] + 0.5) * c.height / arguments[3]), 1, 1).data;
        return [d[0], d[1], d[2]];""", x, y, WIDTH, HEIGHT))


def area_print(page, box):
    """The device pixels under a logical box, as one string to compare."""
    return page.js("""
        var c = document.querySelector('.kf-window:not(.kf-dialog) canvas'), b = arguments[0];
        var sx = c.width / arguments[1], sy = c.height / arguments[2];
        var d = c.getContext('2d').getImageData(Math.round(b[0] * sx), Math.round(b[1] * sy),
                                                Math.round(b[2] * sx), Math.round(b[3] * sy)).data;
        var h = 0;
        for (var i = 0; i < d.length; ++i) h = (h * 31 + d[i]) | 0;
        return h;""", list(box), WIDTH, HEIGHT)


def tap(page, x, y):
    """A finger on logical (x, y) of the game's client area, lifted again."""
    g = geometry(page)
    left, top, width, height = g["client"]
    point = {"x": left + (x + 0.5) * width / WIDTH, "y": top + (y + 0.5) * height / HEIGHT}
    page.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    page.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def drag(page, start, step):
    """A finger from `start` in ten steps of `step`, resting at the end
    before it lifts: the events' own times say so, not a pause of the test.
    (Lifted in motion it would be a fling, and Chrome takes the next tap as
    the one that stops the fling, not as a tap.)"""
    now = time.time()
    x, y = start
    page.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}], timestamp=now)
    for i in range(1, 11):
        page.cdp("Input.dispatchTouchEvent", type="touchMove", timestamp=now + 0.016 * i,
                 touchPoints=[{"x": x + step[0] * i, "y": y + step[1] * i}])
    end = {"x": x + step[0] * 10, "y": y + step[1] * 10}
    page.cdp("Input.dispatchTouchEvent", type="touchMove", touchPoints=[end], timestamp=now + 0.5)
    page.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[], timestamp=now + 0.6)


def tap_at(page, x, y):
    """A finger on the page's CSS pixel (x, y), lifted again."""
    page.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def close_target(page):
    """Whether a 44 x 44 CSS px square from the frame's right edge, its foot
    on the title bar's, is the close button's everywhere, while the button
    keeps its 16 x 14 and the canvas under the bar stays the canvas; and
    what was seen."""
    seen = page.js("""
        var b = document.querySelector('.kf-window:not(.kf-dialog) .kf-close'), r = b.getBoundingClientRect();
        var bar = b.parentElement.getBoundingClientRect();
        var frame = document.querySelector('.kf-window:not(.kf-dialog)').getBoundingClientRect();
        var canvas = document.querySelector('.kf-window:not(.kf-dialog) canvas').getBoundingClientRect();
        var middle = frame.right - 22, hits = [];
        [-21, 0, 21].forEach(function (dx) {
          [bar.bottom - 1, bar.bottom - 22, bar.bottom - 43].forEach(function (y) {
            var e = document.elementFromPoint(middle + dx, y);
            hits.push(e === b);
          });
        });
        var below = document.elementFromPoint((r.left + r.right) / 2, canvas.top + 1);
        return [r.width, r.height, hits, below && below.tagName];""")
    width, height, hits, below = seen
    return (width == 16 and height == 14 and all(hits) and below == "CANVAS",
            f"expected a 16 x 14 button hit at every point of the square and the canvas below, got {seen}")


def whole_and_dense(g):
    """The frame inside the viewport, and one canvas pixel per device pixel."""
    left, top, right, bottom = g["frame"]
    inside = left >= -0.5 and top >= -0.5 and right <= g["view"][0] + 0.5 and bottom <= g["view"][1] + 0.5
    dense = all(abs(backing - css * g["ratio"]) <= 1 for backing, css in zip(g["backing"], g["client"][2:]))
    return inside and dense


def save_screen(page, directory, name):
    if not directory:
        return
    shot = page.cdp("Page.captureScreenshot", format="png")
    with open(os.path.join(directory, name + ".png"), "wb") as out:
        out.write(base64.b64decode(shot["data"]))


def phone(page, results, reference_png):
    try:
        emulate(page, 390, 844)
        page.driver.get(page.url)
        page.wait_for(lambda: page.state() == "running", 15, "the game on the phone")
        page.wait_for(lambda: logical_pixel(page, 2, 2) == GREEN, 10, "the start screen on the phone")
        results.check("on a touch screen the close button takes a finger's 44 x 44 CSS px, looks as before "
                      "and covers none of the game", *close_target(page))
        g = geometry(page)
        scale = g["backing"][0] / WIDTH
        results.check("upright, the whole window is on the screen and its canvas in device pixels",
                      whole_and_dense(g) and g["ratio"] == RATIO and 1.5 < scale < RATIO,
                      f"expected the frame inside {g['view']} and {RATIO} canvas pixels per CSS pixel, got {g}")
        save_screen(page, results.artifacts, "phone-portrait")

        tap(page, START_BUTTON[0] + 80, START_BUTTON[1] + 24)
        page.wait_for(lambda: logical_pixel(page, 2, 2) != GREEN, 10, "the photo after a tap on Start")
        results.check("a tap on Start starts the round", True)

        hit = False
        for _ in range(5):
            page.wait_for(lambda: 250 <= page.now_ms() % 1000 <= 450, 10, "the middle of a second")
            seconds = page.now_ms() // 1000
            x, y = places(seconds)["Kerze"]
            before = area_print(page, COUNTER)
            tap(page, x + 25, y + 18)
            if page.now_ms() // 1000 != seconds:
                continue
            try:
                page.wait_for(lambda: area_print(page, COUNTER) != before, 10, "the counter after the tap")
                hit = True
            except AssertionError:
                pass
            break
        results.check("a tap on the parcel counts", hit, "expected the counter to change")

        # Two quick taps beside the parcels: no zoom, no scrolling. Whether
        # the browser would zoom it decides on its own clock, after the taps,
        # and a zoom that has not come yet cannot be told from one that never
        # comes; what keeps it away is the page's touch-action, asked for
        # directly, and the taps are judged once the page has drawn twice.
        for _ in range(2):
            tap(page, 10, 370)
            time.sleep(0.05)  # the gap between two fingers' taps, not a wait for a state
        page.driver.execute_async_script("var done = arguments[0];"
                                         "requestAnimationFrame(function () { requestAnimationFrame(done); });")
        g = geometry(page)
        actions = page.js("return ['body', '.kf-window'].map(function (s) {"
                          " return getComputedStyle(document.querySelector(s)).touchAction; })")
        results.check("a double tap neither zooms nor moves the page: the page takes no touch gesture",
                      g["zoom"] == 1 and g["scrolled"] == [0, 0] and actions == ["none"] * 2,
                      f"expected zoom 1, no scrolling and touch-action none, got {g['zoom']}, {g['scrolled']}, "
                      f"{actions}")

        # A finger drags the title bar down past the screen's edge: the bar stays on it.
        caption = page.js("var r = document.querySelector('.kf-window .kf-caption').getBoundingClientRect();"
                          "return [r.left + 20, r.top + r.height / 2];")
        drag(page, caption, (40, 120))
        bar = page.js("var b = document.querySelector('.kf-window .kf-title').getBoundingClientRect();"
                      "return [b.left, b.top, b.right, b.bottom, innerWidth, innerHeight];")
        results.check("dragged by touch past the screen's edge, the title bar stays on the screen",
                      bar[1] > caption[1] and bar[0] >= 0 and bar[1] >= 0 and bar[3] <= bar[5] + 0.5,
                      f"expected the bar moved down and whole on the screen, got {bar}")

        emulate(page, 844, 390)
        page.wait_for(lambda: geometry(page)["backing"][0] != g["backing"][0], 10, "the window fitted anew")

        def fitted():
            g = geometry(page)
            left, top, right, bottom = g["frame"]
            centred = abs(left - (g["view"][0] - right)) <= 2
            # Black is a canvas not yet painted at its new size.
            return g if whole_and_dense(g) and centred and logical_pixel(page, 2, 2) != (0, 0, 0) else None
        try:
            g = page.wait_for(fitted, 10, "the window whole, centred and painted at its new scale")
        except AssertionError:
            g = None
        results.check("turned, the window is fitted anew, whole and centred", g is not None,
                      f"expected the frame whole and centred, got {geometry(page)}")
        save_screen(page, results.artifacts, "phone-landscape")

        # A finger beside the close button, on its target but off its face, closes the game.
        close = page.js("var r = document.querySelector('.kf-close').getBoundingClientRect(); return [r.left, r.top];")
        tap_at(page, close[0] - 10, close[1] + 4)
        page.wait_for(lambda: page.state() == "ended", 10, "the end after a tap beside the close button")
        results.check("a tap within the close button's touch target ends the game", True)
    finally:
        page.cdp("Emulation.clearDeviceMetricsOverride")
        page.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
