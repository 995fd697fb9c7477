#!/usr/bin/python3
"""The game on its page in headless Chromium, driven through the browser's own
input (CDP) and judged from the canvas's pixels: the start screen as the
desktop draws it, Space and Enter press "Start", a hit where the generator
puts the target, time-up after 30 s, another round, the farewell and the
page's end notice 5 s later, the mouse's capture and the title bar's close;
and on a test page of its own, the error box over its window.

Usage: browser_test.py WEB_BUILD_DIR [DESKTOP_START_PNG] [ARTIFACT_DIR]
  (WEB_BUILD_DIR holds site/, the game's page, box-site/, the error box's, and
   startup-box-site/, a program that stops at start-up)
"""
import base64
import os
import shutil
import sys
import tempfile
import time

from harness import GREEN, HEIGHT, NOTICE_TEXT, START_BUTTON, WIDTH, Page, Results, Server, backdrop_at, compare_with_desktop, count, places, region
import phone
import serve_probe
import webapp

RED = (0xFF, 0x00, 0x00)
FERTIG = (208, 40, 145, 49)          # Label1
COUNTER = (504, 0, 57, 49)
GREETING = (86, 40, 393, 217)        # Label2
ENDE_BUTTON = (116, 208, 165, 49)
NOCHMAL_BUTTON = (284, 208, 165, 49)
FAREWELL_KERZE = (268, 296)
ROUND_MS = 30000
CLOSE_MS = 5000
# The clocks' rules are the lower bounds; the upper ones only catch a clock
# at the wrong rate, with room for a poll that comes late on a loaded machine.
LATE_ROUND = 33.0
LATE_CLOSE = 8.0

# --- the scenarios ----------------------------------------------------------------
TICKS = (10, 10, 220, 30)
FAIL_BUTTON = (70, 60, 100, 40)


def frames(page):
    return page.js("return Array.from(document.querySelectorAll('.kf-window')).map(function (f) {"
                   " return [f.classList.contains('kf-dialog'), f.classList.contains('kf-active'), !f.hidden,"
                   " f.offsetLeft, f.offsetTop, f.offsetWidth, f.offsetHeight]; })")


def next_tick(page, ticks):
    """The tick count's pixels once they differ from `ticks` (None if they never do)."""
    try:
        return page.wait_for(lambda: (lambda now: now if now != ticks else None)(region(page.shot(), TICKS)),
                             10, "the next tick")
    except AssertionError:
        return None


def error_box(page, results, reference_png):
    """The box test page: its button's handler raises an error."""
    page.open()
    page.click_centre(FAIL_BUTTON)
    page.wait_for(lambda: any(f[0] and f[2] for f in frames(page)), 10, "the error box after the failing click")
    main, box = frames(page)
    page.save("error-box-main", results.artifacts)
    results.check("the error box is the active window, over the middle of its owner",
                  box[1] and not main[1] and abs((box[3] + box[5] // 2) - (main[3] + main[5] // 2)) <= 1
                  and abs((box[4] + box[6] // 2) - (main[4] + main[6] // 2)) <= 1,
                  f"expected the box active and centred on the main window, got main {main}, box {box}")
    ticks = region(page.shot(), TICKS)
    results.check("the timer goes on ticking while the box is open", next_tick(page, ticks),
                  "expected the tick count to change")
    page.click_element(".kf-window:not(.kf-dialog) .kf-close")
    # A dropped click leaves nothing to wait for; what the program does with
    # its input it does before its next tick, so two ticks after the click
    # the close would have ended the game had it come through.
    ticks = next_tick(page, next_tick(page, region(page.shot(), TICKS)))
    results.check("the window under the box takes no input: its close is dropped",
                  ticks and page.state() == "running" and len(frames(page)) == 2,
                  f"expected both windows still open, got {page.state()} and {frames(page)}")
    page.key("Enter")
    page.wait_for(lambda: len(frames(page)) == 1, 10, "the box to close on Enter")
    results.check("after the box the main window is active again", frames(page)[0][1],
                  f"expected the main window active, got {frames(page)}")
    page.driver.find_element("css selector", ".kf-window .kf-close").click()
    page.wait_for(lambda: page.state() == "ended", 10, "the end after the title bar's close")
    results.check("the box's page ends with its window's close", True)
    page.collect_console()


def play_two_rounds(page, results, reference_png):
    page.open()
    artifacts = results.artifacts
    results.check("the page's title is the window's caption", page.js("return document.title") == "Kistenflitz",
                  f"expected 'Kistenflitz', got {page.js('return document.title')!r}")
    size = page.js("var c = document.querySelector('.kf-window canvas'); return [c.width, c.height]")
    results.check("the client area is 565 x 381, nothing scaled", size == [WIDTH, HEIGHT],
                  f"expected [{WIDTH}, {HEIGHT}], got {size}")
    frame = page.js("var f = document.querySelector('.kf-window'); var r = document.documentElement;"
                    "return [f.offsetLeft, f.offsetTop, f.offsetWidth, f.offsetHeight, r.clientWidth, r.clientHeight]")
    centred = [max((frame[4] - frame[2]) // 2, 0), max((frame[5] - frame[3]) // 2, 0)]
    results.check("the window stands centred on the page by its outer size", frame[:2] == centred,
                  f"expected {centred}, got {frame[:2]}")

    start = page.shot()
    page.save("start", artifacts)
    results.check("the start screen shows the instructions",
                  count(start, (0, 0, WIDTH, 200), (0, 0, 0)) > 2000,
                  f"expected over 2000 black text pixels, got {count(start, (0, 0, WIDTH, 200), (0, 0, 0))}")
    face = page.pixel(START_BUTTON[0] + 6, START_BUTTON[1] + 6, start)
    results.check("the start screen shows the Start button", face == (0xC0, 0xC0, 0xC0),
                  f"expected the grey face C0C0C0, got {face}")
    if reference_png:
        comparison = compare_with_desktop(page, reference_png)
        ok = comparison and comparison[2] >= 0 and comparison[3] == 0 and comparison[2] < 0.1 * WIDTH * HEIGHT
        results.check("the start screen is the desktop's but for glyph edges", ok,
                      f"expected no differing pixel farther than 2 px from the desktop's text and under 10 % "
                      f"differing, got {comparison}")
        if comparison:
            share = 100.0 * comparison[2] / (WIDTH * HEIGHT)
            print(f"     start screen against the desktop: {comparison[2]} of {WIDTH * HEIGHT} pixels differ "
                  f"({share:.1f} %), {comparison[3]} of them away from the text")

    page.key("Space")
    started = time.monotonic()
    page.wait_for(lambda: page.pixel(2, 2) != GREEN, 10, "the photo after Space")
    photo = page.shot()
    page.save("round", artifacts)
    green = count(photo, (0, 0, WIDTH, HEIGHT), GREEN)
    results.check("Space pressed Start: the photo covers the window", green < WIDTH * HEIGHT // 10,
                  f"expected under a tenth of window colour, got {green} pixels")

    hit_the_target(page, results)

    page.wait_for(lambda: page.count(FERTIG, RED) > 50, ROUND_MS / 1000 + 10, '"fertig!"')
    elapsed = time.monotonic() - started
    page.save("end-of-round", artifacts)
    results.check('"fertig!" comes 30 s after Start', 29.5 <= elapsed <= LATE_ROUND,
                  f"expected 29.5..{LATE_ROUND} s, got {elapsed:.2f} s")
    over = page.shot()
    results.check('the end of the round offers "Nochmal" and "Ende"',
                  page.pixel(ENDE_BUTTON[0] + 6, ENDE_BUTTON[1] + 6, over) == (0xC0, 0xC0, 0xC0)
                  and page.pixel(NOCHMAL_BUTTON[0] + 6, NOCHMAL_BUTTON[1] + 6, over) == (0xC0, 0xC0, 0xC0),
                  "expected the grey faces of both buttons")

    page.click_centre(NOCHMAL_BUTTON)
    again = time.monotonic()
    page.wait_for(lambda: page.count(FERTIG, RED) == 0, 10, '"fertig!" to go after "Nochmal"')
    results.check('"Nochmal" sets the counter back to 0', region(page.shot(), COUNTER) == page.counter_zero,
                  "expected the counter's pixels of the round's start")

    page.wait_for(lambda: page.count(FERTIG, RED) > 50, ROUND_MS / 1000 + 10, '"fertig!" again')
    elapsed = time.monotonic() - again
    results.check('the second round also ends after 30 s', 29.5 <= elapsed <= LATE_ROUND,
                  f"expected 29.5..{LATE_ROUND} s, got {elapsed:.2f} s")

    page.click_centre(ENDE_BUTTON)
    farewell = time.monotonic()
    page.wait_for(lambda: page.count(GREETING, RED) > 1000, 10, 'the greeting after "Ende"')
    page.save("farewell", artifacts)
    results.check("the farewell sets out the parcels", backdrop_at(page.shot(), FAREWELL_KERZE, (50, 37)),
                  f"expected the first view's backdrop at {FAREWELL_KERZE}")
    page.wait_for(lambda: page.state() == "ended", CLOSE_MS / 1000 + 10, "the end of the game")
    elapsed = time.monotonic() - farewell
    results.check("the game ends 5 s after the farewell", 4.8 <= elapsed <= LATE_CLOSE,
                  f"expected 4.8..{LATE_CLOSE} s, got {elapsed:.2f} s")
    results.check("the page says the game has ended and offers another", ended_notice(page),
                  f"expected a shown notice and no window, got {ended_notice(page, 0)}")
    page.collect_console()


def bar_on_page(page):
    """Whether the main window's title bar is wholly inside the page's view, and its box."""
    box = page.js("var b = document.querySelector('.kf-window:not(.kf-dialog) .kf-title').getBoundingClientRect(),"
                  " f = document.querySelector('.kf-window:not(.kf-dialog)').getBoundingClientRect();"
                  "return [f.left, b.top, f.right, b.bottom, innerWidth, innerHeight];")
    left, top, right, bottom, width, height = box
    return left >= 0 and top >= 0 and right <= width + 0.5 and bottom <= height + 0.5, box


def ended_notice(page, seconds=10):
    """Whether the page shows its end notice with no window left, waited
    for. With `seconds` 0, what it shows now."""
    def seen():
        return page.js("var n = document.getElementById('kf-ended'); return [n.hidden, notice_text(n),"
                       " document.querySelectorAll('.kf-window').length]".replace("notice_text(n)", NOTICE_TEXT))
    if not seconds:
        return seen()
    def shown():
        notice = seen()
        return (notice[0] is False and "zu Ende" in notice[1] and "Nochmal spielen" in notice[1]
                and notice[2] == 0)
    try:
        return page.wait_for(shown, seconds, "the end notice")
    except AssertionError:
        return False


def hit_the_target(page, results):
    """Clicks the first view where the generator puts it in this second."""
    for _ in range(5):
        # Well inside a second: the movement tick (every 100 ms) has put the
        # target at this second's place, and the click lands before the next.
        page.wait_for(lambda: 250 <= page.now_ms() % 1000 <= 450, 10, "the middle of a second")
        seconds = page.now_ms() // 1000
        predicted = places(seconds)
        before = page.shot()
        if page.now_ms() // 1000 != seconds:
            continue
        page.counter_zero = region(before, COUNTER)
        results.check("the target stands where the generator puts it",
                      backdrop_at(before, predicted["Kerze"], (50, 37)),
                      f"expected the first view's backdrop at {predicted['Kerze']} (second {seconds})")
        x, y = predicted["Kerze"]
        page.click(x + 25, y + 18)
        if page.now_ms() // 1000 != seconds:
            continue  # the click may have come after the jump; the count says
        page.wait_for(lambda: region(page.shot(), COUNTER) != page.counter_zero, 10, "the counter to change")
        after = page.shot()
        page.save("hit", results.artifacts)
        results.check("the hit counts and leaves a candle where the target was",
                      region(after, (x, y, 25, 45)) != region(before, (x, y, 25, 45)),
                      f"expected the trophy at {(x, y)}")
        # The next view stands at the place of the second in which it is
        # seen: a shot is judged only well inside one second (the movement
        # tick has put the view there), so a loaded machine that took the
        # shot in a later second only makes it wait for a later one.
        def next_view():
            second = page.now_ms() // 1000
            if not 150 <= page.now_ms() % 1000 <= 900:
                return None
            shot = page.shot()
            if page.now_ms() // 1000 != second or not backdrop_at(shot, places(second)["Kerzea"], (70, 52)):
                return None
            return second
        try:
            shown = page.wait_for(next_view, 10, "the second view at its place")
        except AssertionError:
            shown = None
        results.check("the next view takes the turn", shown is not None,
                      "expected the second view's backdrop where the generator puts it, in none of the shots"
                      " of 10 s")
        return
    results.check("a hit within one second", False, "every try ran into the next second")


def capture_and_close(page, results, reference_png):
    page.open()
    # A pressed "Start" follows the pointer: up off the window, down again on
    # its return; released off the window it is no click.
    raised = region(page.shot(), START_BUTTON)
    inside = (START_BUTTON[0] + 80, START_BUTTON[1] + 24)
    page.press(*inside)
    faces = []
    for (x, y, on_page), expected in zip(((5, 5, True), inside + (False,), (5, 5, True)), ("up", "down", "up")):
        page.mouse("mouseMoved", x, y, on_page=on_page)
        faces.append(page.start_face(raised, expected))
    results.check("a pressed button comes up while the pointer is off it and goes down on its return",
                  faces == ["up", "down", "up"], f"expected up, down, up, got {faces}")
    page.release(5, 5, on_page=True)
    # A click that does not come leaves nothing to wait for: Space pressed
    # after the release is handled after it, so a Start held down by Space
    # on the green screen shows that the release clicked nothing.
    page.key("Space", kinds=("keyDown",))
    held = page.start_face(raised, "down")
    results.check("a press released outside the window presses nothing",
                  held == "down" and page.pixel(2, 2) == GREEN,
                  f"expected the start screen with Start held by Space, got {held}")
    page.key("Tab", shift=True)   # the focus leaves: Start comes up, unclicked
    page.start_face(raised, "up")
    page.key("Tab")
    page.key("Space", kinds=("keyUp",))
    page.key("Enter")
    page.wait_for(lambda: page.pixel(2, 2) != GREEN, 10, "the photo after Enter")
    results.check("Enter pressed Start", True)
    # The title bar moves the window, and the game goes on in it.
    before = frames(page)[0]
    grip = (before[3] + 60, before[4] + 10)
    page.press(*grip, on_page=True)
    page.mouse("mouseMoved", grip[0] + 40, grip[1] + 30, on_page=True)
    page.release(grip[0] + 40, grip[1] + 30, on_page=True)
    after = frames(page)[0]
    results.check("the title bar moves the window", after[3:5] == [before[3] + 40, before[4] + 30],
                  f"expected the frame at {[before[3] + 40, before[4] + 30]}, got {after[3:5]}")
    # Dragged past each corner of the page, the whole title bar stays on it.
    reach = []
    for dx, dy in ((3000, 3000), (-3000, -3000), (3000, -3000), (-3000, 3000)):
        grip = page.js("var r = document.querySelector('.kf-window .kf-caption').getBoundingClientRect();"
                       "return [r.left + 20, r.top + r.height / 2];")
        page.press(*grip, on_page=True)
        page.mouse("mouseMoved", grip[0] + dx, grip[1] + dy, on_page=True)
        page.release(grip[0] + dx, grip[1] + dy, on_page=True)
        reach.append(bar_on_page(page))
    results.check("a drag past any edge leaves the whole title bar on the page", all(ok for ok, _ in reach),
                  f"expected the bar inside the page after each drag, got {reach}")
    page.driver.find_element("css selector", ".kf-window .kf-close").click()
    closing = time.monotonic()
    page.wait_for(lambda: page.state() == "ended", 10, "the end after the title bar's close")
    # At once: well before the farewell's 5 s, with room for a loaded machine.
    results.check("the title bar's close ends the game at once", time.monotonic() - closing < 3.0,
                  f"expected under 3 s, got {time.monotonic() - closing:.2f} s")
    page.driver.find_element("css selector", "#kf-ended button").click()
    page.wait_for(lambda: page.state() == "running", 15, "a new game after 'Nochmal spielen'")
    results.check("'Nochmal spielen' starts the game again", page.pixel(2, 2) == GREEN,
                  "expected the green start screen")
    page.collect_console()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    reference = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    artifacts = sys.argv[3] if len(sys.argv) > 3 else None
    if artifacts:
        os.makedirs(artifacts, exist_ok=True)
    results = Results(artifacts)
    scratch = tempfile.mkdtemp(prefix="kf-web-test-")
    os.chmod(scratch, 0o755)  # nginx's workers read the copies made here
    servers = {name: Server(os.path.join(build, name)) for name in ("site", "box-site")}
    page = None
    try:
        page = Page(servers["site"].url, os.path.join(scratch, "profile"))
        # The first visit comes first, into an empty profile: what it costs is
        # what a new player's browser pays.
        scenarios = [(webapp.first_visit, "site"), (play_two_rounds, "site"), (capture_and_close, "site"),
                     (webapp.keyboard_and_focus, "site"), (phone.phone, "site"), (error_box, "box-site"),
                     (webapp.offline_reload, "site")]
        for scenario, site in scenarios:
            page.url = servers[site].url
            page.server = servers[site]
            page.server_site = os.path.join(build, site)
            try:
                scenario(page, results, reference)
            except AssertionError as error:
                results.check(scenario.__name__, False, str(error))
                page.save(scenario.__name__ + "-failed", artifacts)
                page.collect_console()
        # What goes wrong on purpose must not count as the console's errors.
        errors = [entry for entry in page.console if entry.get("level") == "SEVERE"]
        results.check("no error in the browser's console", not errors, f"expected none, got {errors}")
        for scenario, argument in ((serve_probe.probe, os.path.join(build, "site")),
                                   (webapp.new_build, os.path.join(build, "site")),
                                   (webapp.two_copies, os.path.join(build, "site")),
                                   (webapp.failures, os.path.join(build, "site")), (webapp.startup_box, build)):
            try:
                scenario(page, results, argument, scratch)
            except AssertionError as error:
                results.check(scenario.__name__, False, str(error))
    finally:
        if page:
            page.quit()
        for server in servers.values():
            server.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{results.passed} passed, {results.failed} failed")
    return 0 if results.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
