"""What the browser tests share: the site served by tools/serve-web.sh (nginx), the
page in headless Chromium driven through the browser's own input (CDP), and
the canvas's pixels read back."""
import base64
import os
import subprocess
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WIDTH, HEIGHT = 565, 381
GREEN = (0x00, 0x80, 0x00)  # the window colour
START_BUTTON = (202, 240, 161, 49)
BACKDROP = (0x00, 0x73, 0x00)  # around each view of the parcel

# A shown notice's words, spaced as the page sets them. Not innerText: that
# is what the machine's fonts lay out, and where the generic sans-serif is a
# Type 1 font (which Chromium no longer draws) it is empty though the page is
# right.
NOTICE_TEXT = ("(n.offsetWidth > 0 ? Array.from(n.querySelectorAll('p, button'))"
               ".map(function (e) { return e.textContent; }).join('\\n') : '')")


# The generator, as the game runs it.
MULTIPLIER = 0x0000015A00004E35


def places(seconds):
    """Where the three views stand during the calendar second `seconds`:
    each draw reseeds from the clock, so x and y are the first two outputs."""
    state = seconds & 0xFFFFFFFF
    outputs = []
    for _ in range(2):
        state = (state * MULTIPLIER + 1) & 0xFFFFFFFFFFFFFFFF
        outputs.append((state >> 32) & 0x7FFFFFFF)
    return {name: (outputs[0] % bx, outputs[1] % by)
            for name, (bx, by) in (("Kerze", (520, 360)), ("Kerzea", (500, 340)), ("Kerzeb", (510, 350)))}


def compare_with_desktop(page, reference_png):
    """Pixels that differ, and those of them farther than 2 px from the
    desktop's ink (anything not the window colour): glyph edges may differ,
    the layout may not."""
    with open(reference_png, "rb") as f:
        encoded = base64.b64encode(f.read()).decode()
    return page.driver.execute_async_script("""
        var done = arguments[1], picture = new Image();
        picture.onload = function () {
          var w = picture.width, h = picture.height;
          var c = document.createElement('canvas'); c.width = w; c.height = h;
          var x = c.getContext('2d'); x.drawImage(picture, 0, 0);
          var desk = x.getImageData(0, 0, w, h).data;
          var game = document.querySelector('.kf-window canvas');
          if (game.width !== w || game.height !== h) { done([w, h, -1, -1]); return; }
          var web = game.getContext('2d').getImageData(0, 0, w, h).data;
          function ink(px, py) {
            var i = 4 * (py * w + px);
            return !(desk[i] === 0 && desk[i + 1] === 128 && desk[i + 2] === 0);
          }
          var differing = 0, stray = 0;
          for (var py = 0; py < h; ++py) for (var px = 0; px < w; ++px) {
            var i = 4 * (py * w + px);
            if (desk[i] === web[i] && desk[i + 1] === web[i + 1] && desk[i + 2] === web[i + 2]) continue;
            ++differing;
            var near = false;
            for (var dy = -2; dy <= 2 && !near; ++dy) for (var dx = -2; dx <= 2 && !near; ++dx) {
              var qx = px + dx, qy = py + dy;
              if (qx >= 0 && qy >= 0 && qx < w && qy < h && ink(qx, qy)) near = true;
            }
            if (!near) ++stray;
          }
          done([w, h, differing, stray]);
        };
        picture.onerror = function () { done(null); };
        picture.src = 'data:image/png;base64,' + arguments[0];""", encoded)



class Server:
    """tools/serve-web.sh on a free port, serving `site` (the folder and what
    the tests put in it must be readable by nginx's workers); counts what it sends."""

    def __init__(self, site):
        env = dict(os.environ, KF_WEB_SITE=site, KF_WEB_SERVER_LOG="1")
        self.process = subprocess.Popen([os.path.join(ROOT, "tools", "serve-web.sh"), "0"], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                        errors="replace")  # a hostile path is logged as it came
        first = self.process.stdout.readline()
        if "http://" not in first:
            raise RuntimeError(f"serve-web.sh did not start: {first!r} {self.process.stderr.read()}")
        self.url = first.split()[1]
        self.answers = []  # (path, status, encoding, bytes on the wire)
        self.lock = threading.Lock()
        threading.Thread(target=self._listen, daemon=True).start()

    def _listen(self):
        for line in self.process.stderr:
            parts = line.split()
            if len(parts) == 5 and parts[0] == "served":
                with self.lock:
                    self.answers.append((parts[1], int(parts[2]), parts[3], int(parts[4])))

    def taken(self):
        """The answers so far, and forgets them."""
        with self.lock:
            answers, self.answers = self.answers, []
        return answers

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(5)


class Results:
    def __init__(self, artifacts):
        self.passed = 0
        self.failed = 0
        self.artifacts = artifacts

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok   {name}")
        else:
            self.failed += 1
            print(f"FAIL {name}: {detail}")
        return ok


def start_chromium(profile, console_log=False):
    """Debian's headless Chromium on a profile of its own, without the
    background connections that this machine's closed network refuses;
    returns the driver and its service (whose process is the browser's root)."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1024,768", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if console_log:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service("/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options), service


class Page:
    """The browser with the game's page; coordinates are the main window's client pixels."""

    def __init__(self, url, profile):
        self.driver, _ = start_chromium(profile, console_log=True)
        self.url = url
        self.console = []

    def open(self):
        self.driver.get(self.url)
        self.wait_for(lambda: self.state() == "running", 15, "the page to start the game")
        self.wait_for(lambda: self.pixel(2, 2) == GREEN, 10, "the green start screen")

    def quit(self):
        self.driver.quit()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js("return document.body.dataset.kfState")

    def origin(self):
        """The main window's client area on the page."""
        box = self.js("var r = document.querySelector('.kf-window:not(.kf-dialog) canvas')"
                      ".getBoundingClientRect(); return [r.left, r.top];")
        return box[0], box[1]

    def shot(self):
        """The main window's client pixels as RGBA bytes."""
        data = self.js("""
            var canvas = document.querySelector('.kf-window:not(.kf-dialog) canvas');
            if (!canvas) return null;
            var bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            var text = '';
            for (var i = 0; i < bytes.length; i += 32768)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
            return btoa(text);""")
        return base64.b64decode(data) if data else None

    def save(self, name, directory):
        url = self.js("var c = document.querySelector('.kf-window canvas'); return c ? c.toDataURL() : null")
        if url and directory:
            with open(os.path.join(directory, name + ".png"), "wb") as out:
                out.write(base64.b64decode(url.split(",", 1)[1]))

    def pixel(self, x, y, shot=None):
        shot = shot or self.shot()
        if not shot:
            return None
        i = 4 * (y * WIDTH + x)
        return tuple(shot[i:i + 3])

    def count(self, box, colour):
        """How many pixels of `box` have `colour`, read in the page (cheap enough to poll)."""
        return self.js("""
            var b = arguments[0], c = arguments[1];
            var canvas = document.querySelector('.kf-window:not(.kf-dialog) canvas');
            if (!canvas) return -1;
            var d = canvas.getContext('2d').getImageData(b[0], b[1], b[2], b[3]).data, n = 0;
            for (var i = 0; i < d.length; i += 4) if (d[i] === c[0] && d[i + 1] === c[1] && d[i + 2] === c[2]) ++n;
            return n;""", list(box), list(colour))

    def start_face(self, raised, expected, seconds=5):
        """The Start button's face ("up" when its pixels are `raised`, else
        "down"), waited for until it is `expected` or the deadline passed."""
        def face():
            shot = self.shot()
            return "up" if shot and region(shot, START_BUTTON) == raised else "down"
        try:
            return self.wait_for(lambda: face() == expected and expected, seconds, f"Start {expected}")
        except AssertionError:
            return face()

    def now_ms(self):
        return self.js("return Date.now()")

    # Input through the browser's own pipeline, as a real device gives it.
    def mouse(self, kind, x, y, on_page=False):
        if not on_page:
            left, top = self.origin()
            x, y = left + x, top + y
        params = {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1}
        if kind == "mouseMoved":
            params = {"type": kind, "x": x, "y": y, "button": "left" if self.pressing else "none",
                      "buttons": 1 if self.pressing else 0}
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", params)

    pressing = False

    def press(self, x, y, on_page=False):
        self.mouse("mousePressed", x, y, on_page)
        self.pressing = True

    def release(self, x, y, on_page=False):
        self.pressing = False
        self.mouse("mouseReleased", x, y, on_page)

    def click(self, x, y, on_page=False):
        self.press(x, y, on_page)
        self.release(x, y, on_page)

    def click_centre(self, box):
        self.click(box[0] + box[2] // 2, box[1] + box[3] // 2)

    KEYS = {"Space": (" ", "Space", 32, " "), "Enter": ("Enter", "Enter", 13, "\r"), "Tab": ("Tab", "Tab", 9, "")}

    def key(self, name, kinds=("keyDown", "keyUp"), shift=False):
        key, code, virtual, text = self.KEYS[name]
        for kind in kinds:
            params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": virtual,
                      "modifiers": 8 if shift else 0}
            if kind == "keyDown" and text:
                params["text"] = text
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", params)

    def click_element(self, selector):
        """A real click (CDP) at the middle of the element, wherever it lies on the page."""
        box = self.js("var r = document.querySelector(arguments[0]).getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        self.click(box[0], box[1], on_page=True)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def focused(self):
        """What has the page's focus: the element's class, or its tag."""
        return self.js("var e = document.activeElement; return e ? (e.className || e.tagName) : null")

    def wait_for(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"expected {what} within {seconds} s, it did not come")
            time.sleep(0.05)

    def collect_console(self):
        self.console += self.driver.get_log("browser")


def count(shot, box, colour):
    x0, y0, w, h = box
    n = 0
    for y in range(max(y0, 0), min(y0 + h, HEIGHT)):
        row = 4 * y * WIDTH
        for x in range(max(x0, 0), min(x0 + w, WIDTH)):
            i = row + 4 * x
            if tuple(shot[i:i + 3]) == colour:
                n += 1
    return n


def region(shot, box):
    x0, y0, w, h = box
    return b"".join(shot[4 * (y * WIDTH + max(x0, 0)):4 * (y * WIDTH + min(x0 + w, WIDTH))]
                    for y in range(max(y0, 0), min(y0 + h, HEIGHT)))


def backdrop_at(shot, place, size):
    """The four corners of a parcel's picture show its dark green backdrop."""
    x, y = place
    w, h = size
    corners = [(x + 1, y + 1), (x + w - 2, y + 1), (x + 1, y + h - 2), (x + w - 2, y + h - 2)]
    inside = [(cx, cy) for cx, cy in corners if cx < WIDTH and cy < HEIGHT]
    return all(tuple(shot[4 * (cy * WIDTH + cx):4 * (cy * WIDTH + cx) + 3]) == BACKDROP for cx, cy in inside)
