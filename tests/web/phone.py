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
        page.wait_for(lambda: logical_pixel(page, 10, 2) == GREEN, 5, "the start screen on the phone")
        g = geometry(page)
        scale = g["backing"][0] / WIDTH
        results.check("upright, the whole window is on the screen and its canvas in device pixels",
                      whole_and_dense(g) and g["ratio"] == RATIO and 1.5 < scale < RATIO,
                      f"expected the frame inside {g['view']} and {RATIO} canvas pixels per CSS pixel, got {g}")
        save_screen(page, results.artifacts, "phone-portrait")

        tap(page, START_BUTTON[0] + 80, START_BUTTON[1] + 24)
        page.wait_for(lambda: logical_pixel(page, 10, 2) != GREEN, 2, "the photo after a tap on Start")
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
    finally:
        page.cdp("Emulation.clearDeviceMetricsOverride")
        page.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
