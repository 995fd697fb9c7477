"""The page as a web app: what a first visit costs and what it leaves behind
(manifest, icons, service worker, installability), the keyboard's reach, the
offline reload, a new build taking over, and the notice for every failure
tried instead of a blank page."""
import os
import shutil
import time

from harness import GREEN, NOTICE_TEXT, START_BUTTON, Server, region

BUDGET = 350_000  # bytes on the wire for a first visit, everything the worker keeps included
THEME = "rgb(58, 110, 143)"  # the page's colour, #3a6e8f


def async_js(page, script, *args):
    """Runs `script` (its arguments in `args`), whose promise's value (or error text) comes back."""
    return page.driver.execute_async_script(
        "var args = arguments, done = arguments[arguments.length - 1];"
        "Promise.resolve().then(function () {" + script + "}).then(done, function (e) { done('error: ' + e); });",
        *args)


def worker_state(page):
    return async_js(page, "return navigator.serviceWorker.getRegistration().then(function (r) {"
                          " return r && r.active ? r.active.state : null; });")


def cache_names(page):
    return async_js(page, "return caches.keys();")


def first_visit(page, results, reference_png):
    page.server.taken()
    page.open()
    page.wait_for(lambda: worker_state(page) == "activated", 20, "the service worker to be active")
    # The worker's copies are fetched before it activates: everything is on the wire now.
    answers = page.server.taken()
    total = sum(size for _, _, _, size in answers)
    print("     first visit, bytes on the wire per answer:")
    for path, status, encoding, size in answers:
        print(f"     {size:>8}  {status} {encoding:<8} {path}")
    print(f"     {total:>8}  in all ({len(answers)} answers)")
    results.check("a first visit transfers at most 350 KB, what the worker keeps included", total <= BUDGET,
                  f"expected at most {BUDGET} bytes, got {total}")
    plain = [path for path, status, encoding, _ in answers if status == 200 and encoding == "identity"
             and not path.endswith(".png")]
    results.check("everything but the pictures comes compressed", not plain, f"expected none plain, got {plain}")

    names = cache_names(page)
    files = async_js(page, "return caches.keys().then(function (names) { return caches.open(names[0]); })"
                           ".then(function (cache) { return cache.keys(); })"
                           ".then(function (requests) { return requests.map(function (r) {"
                           " return new URL(r.url).pathname.slice(1); }); });")
    on_disk = sorted(os.path.relpath(os.path.join(folder, name), page.server_site).replace(os.sep, "/")
                     for folder, _, names_ in os.walk(page.server_site) for name in names_
                     if not name.endswith((".br", ".gz")) and name != "service-worker.js")
    results.check("the worker keeps the whole site in one cache named after its scope and build",
                  len(names) == 1 and names[0].startswith(f"kistenflitz {page.url} ") and sorted(files) == on_disk,
                  f"expected one cache with {on_disk}, got {names} with {files}")

    headers = async_js(page, """
        return Promise.all(args[0].map(function (path) {
          return fetch(path, { cache: 'no-store' }).then(function (r) {
            return [path, r.headers.get('Content-Type'), r.headers.get('Cache-Control')]; }); }));""",
                       ["index.html", "service-worker.js", "manifest.webmanifest",
                        page.js("return document.querySelector('link[data-kf=wasm]').getAttribute('href')")])
    expected = [("text/html; charset=utf-8", "no-cache"), ("text/javascript; charset=utf-8", "no-cache"),
                ("application/manifest+json", "no-cache"), ("application/wasm", "public, max-age=31536000, immutable")]
    results.check("types and cache rules: the page and the worker revalidated, content-named files kept a year",
                  [tuple(h[1:]) for h in headers] == expected, f"expected {expected}, got {headers}")

    manifest = async_js(page, """
        return fetch(document.querySelector('link[rel=manifest]').href).then(function (r) { return r.json(); })
          .then(function (m) {
            return Promise.all(m.icons.map(function (icon) {
              return new Promise(function (resolve) {
                var image = new Image();
                image.onload = function () {
                  var c = document.createElement('canvas'); c.width = image.width; c.height = image.height;
                  var x = c.getContext('2d'); x.drawImage(image, 0, 0);
                  resolve([icon.sizes, icon.purpose, image.width + 'x' + image.height,
                           Array.from(x.getImageData(0, 0, 1, 1).data)]);
                };
                image.onerror = function () { resolve([icon.sizes, icon.purpose, 'broken', null]); };
                image.src = new URL(icon.src, document.querySelector('link[rel=manifest]').href).href;
              });
            })).then(function (icons) { m.loaded = icons; return m; });
          });""")
    fields = {key: manifest.get(key) for key in ("name", "short_name", "lang", "start_url", "scope", "display")}
    results.check("the manifest: German, relative start and scope, standalone",
                  fields == {"name": "Kistenflitz", "short_name": "Kistenflitz", "lang": "de", "start_url": "./",
                             "scope": "./", "display": "standalone"}, f"got {fields}")
    background = page.js("return getComputedStyle(document.body).backgroundColor")
    results.check("the manifest's colours are the page's", background == THEME and
                  manifest.get("theme_color") == manifest.get("background_color") == "#3a6e8f",
                  f"expected #3a6e8f for page and manifest, got {background}, {manifest.get('theme_color')}, "
                  f"{manifest.get('background_color')}")
    loaded = manifest.get("loaded", [])
    shapes = [(sizes, purpose, real) for sizes, purpose, real, _ in loaded]
    corner = next((pixel for _, purpose, _, pixel in loaded if purpose == "maskable"), None)
    results.check("icons at 192 and 512 and a maskable one, each of its stated size, the maskable one opaque",
                  shapes == [("192x192", "any", "192x192"), ("512x512", "any", "512x512"),
                             ("512x512", "maskable", "512x512")] and corner == [58, 110, 143, 255],
                  f"got {shapes}, maskable corner {corner}")

    errors = page.cdp("Page.getInstallabilityErrors").get("installabilityErrors")
    results.check("Chromium finds the page installable", errors == [], f"expected no errors, got {errors}")

    a11y = page.js("var c = document.querySelector('.kf-window canvas'), b = document.querySelector('.kf-close');"
                   "return [c.getAttribute('role'), c.getAttribute('aria-label'), c.tabIndex,"
                   " b.getAttribute('aria-label'), document.getElementById('kf-status').getAttribute('aria-hidden')]")
    results.check("the canvas is an application with a German name; the close button is named; no loading notice",
                  a11y == ["application", "Spielfeld: Kistenflitz", 0, "Fenster schließen", "true"], f"got {a11y}")
    page.collect_console()


def keyboard_and_focus(page, results, reference_png):
    page.open()
    raised = region(page.shot(), START_BUTTON)
    results.check("the game's window has the keyboard at the start", page.focused() == "kf-client",
                  f"expected the canvas focused, got {page.focused()}")
    page.key("Tab")
    results.check("Tab stays inside the game's window", page.focused() == "kf-client" and page.pixel(2, 2) == GREEN,
                  f"expected the canvas still focused on the start screen, got {page.focused()}")
    page.key("Tab", shift=True)
    outline = page.js("var s = getComputedStyle(document.activeElement); return [s.outlineStyle, s.outlineWidth]")
    results.check("Shift+Tab reaches the frame's close button, which shows its focus",
                  page.focused() == "kf-close" and outline[0] != "none" and float(outline[1].rstrip("px")) >= 2,
                  f"expected the close button focused with an outline, got {page.focused()} {outline}")
    page.key("Tab")
    results.check("Tab from the close button goes back into the game", page.focused() == "kf-client",
                  f"expected the canvas focused, got {page.focused()}")

    # Space held on "Start" while the focus leaves: the button comes up, and
    # the release that follows later clicks nothing.
    page.key("Space", kinds=("keyDown",))
    held = page.start_face(raised, "down") == "down"
    page.key("Tab", shift=True)
    up = page.start_face(raised, "up") == "up"
    page.key("Tab")
    page.key("Space", kinds=("keyUp",))
    # A click that does not come leaves nothing to wait for: Space pressed
    # again is handled after the release, so Start held down again on the
    # green screen shows that the release clicked nothing.
    page.key("Space", kinds=("keyDown",))
    again = page.start_face(raised, "down") == "down"
    results.check("a held Space comes up without a click when the focus leaves the window",
                  held and up and again and page.pixel(2, 2) == GREEN,
                  f"expected down, then up, then still the start screen; got held={held}, up={up}, "
                  f"held again={again}, start screen={page.pixel(2, 2) == GREEN}")

    page.key("Tab", shift=True)
    page.key("Enter")
    page.wait_for(lambda: page.state() == "ended", 10, "the end after Enter on the close button")
    results.check("Enter on the focused close button ends the game", True)
    page.collect_console()


def offline_reload(page, results, reference_png):
    """The server is gone and the browser offline: the worker's copy plays."""
    page.server.stop()
    page.cdp("Network.enable")
    page.cdp("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
             uploadThroughput=-1)
    try:
        page.open()
        page.key("Space")
        page.wait_for(lambda: page.pixel(2, 2) != GREEN, 10, "the photo after Space, offline")
        results.check("a reload without network shows the start screen and plays", True)
    finally:
        page.cdp("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)


def new_build(page, results, site, scratch):
    """A second build on the same address: its worker replaces the cache, and
    the next visit has the new files."""
    copy = os.path.join(scratch, "rebuilt")
    shutil.copytree(site, copy)
    server = Server(copy)
    try:
        page.url = server.url
        page.open()
        page.wait_for(lambda: worker_state(page) == "activated", 20, "the first build's worker")
        before = cache_names(page)
        # What a new build changes: the page, and so the worker's version.
        for name, old, new in (("index.html", "</body>", "<!-- kf-second-build -->\n</body>"),
                               ("service-worker.js", "var VERSION = '", "var VERSION = 'second-")):
            path = os.path.join(copy, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(old, new))
            for suffix in (".br", ".gz"):
                if os.path.exists(path + suffix):
                    os.remove(path + suffix)
        page.open()
        def replaced():
            names = cache_names(page)
            return names if len(names) == 1 and names != before else None
        after = page.wait_for(replaced, 20, "the second build's cache to replace the first")
        page.open()
        results.check("a new build's worker replaces the cache, and the next visit plays the new page",
                      after[0].startswith(f"kistenflitz {server.url} second-") and "kf-second-build" in page.driver.page_source,
                      f"expected one cache of the second build and its page, got {before} -> {after}")
    finally:
        server.stop()


def offline(page, on):
    page.cdp("Network.enable")
    page.cdp("Network.emulateNetworkConditions", offline=on, latency=0, downloadThroughput=-1, uploadThroughput=-1)


def licence_shown(page, url):
    """The licence file opens as itself, not as the game's page."""
    page.driver.get(url)
    text = page.js("return document.body ? document.body.textContent : ''")  # innerText: see NOTICE_TEXT
    return "Upstream-Name: comic-neue" in text and "Kistenflitz" not in text


def plays(page, results, what):
    page.open()
    page.key("Space")
    page.wait_for(lambda: page.pixel(2, 2) != GREEN, 10, f"the photo after Space, {what}")
    return True


def two_copies(page, results, site, scratch):
    """Two copies of the site on one origin, at /a/ and /b/: each worker
    keeps its own cache and leaves the other's, and both play offline."""
    folder = os.path.join(scratch, "two-copies")
    for name in ("a", "b"):
        shutil.copytree(site, os.path.join(folder, name))
    server = Server(folder)
    copies = [server.url + name + "/" for name in ("a", "b")]
    try:
        for url in copies:
            page.url = url
            page.open()
            page.wait_for(lambda: worker_state(page) == "activated", 20, f"the worker of {url}")
        names = sorted(cache_names(page))
        results.check("two copies on one origin keep a cache each, named after their scopes",
                      len(names) == 2 and all(name.startswith(f"kistenflitz {url} ") for name, url in zip(names, copies)),
                      f"expected one cache for each of {copies}, got {names}")
        licence = copies[0] + "fonts/fonts-comic-neue.copyright"
        results.check("with the worker in charge the licence file opens as itself", licence_shown(page, licence),
                      f"expected the licence's text at {licence}, got {page.driver.page_source[:200]!r}")
        server.stop()
        offline(page, True)
        for url in copies:
            page.url = url
            results.check(f"offline, after both were visited, the copy at {url[len(server.url) - 1:]} plays",
                          plays(page, results, f"offline at {url}"))
        results.check("offline, the licence file opens from the worker's copy", licence_shown(page, licence),
                      f"expected the licence's text at {licence}, got {page.driver.page_source[:200]!r}")
    finally:
        offline(page, False)
        server.stop()


def failures(page, results, site, scratch):
    """Whatever is missing, the page says so in German. How soon is the
    network's and the machine's business: the deadline is only there so that
    a notice that never comes fails."""
    def notice_within(url, seconds=15.0):
        started = time.monotonic()
        page.driver.get(url)
        shown = ("var n = document.getElementById('kf-failed'); return n && !n.hidden ? " + NOTICE_TEXT + " : ''")
        text = page.wait_for(lambda: page.state() == "failed" and page.js(shown), seconds,
                             f"the failure notice of {url}")
        return text, time.monotonic() - started

    text, elapsed = notice_within("file://" + os.path.join(os.path.abspath(site), "index.html"))
    results.check("opened from a file, the page says that it must come from a web server, and the ways to serve it",
                  "als Datei geöffnet" in text and "Webserver" in text and "python3 -m http.server" in text
                  and "tools/serve-web.sh" in text and "Schrift" not in text and "Verbindung" not in text,
                  f"expected the web server's reason and its ways, got after {elapsed:.2f} s: {text!r}")

    # Each missing file is named with the server's answer; none is blamed on the connection.
    cases = (("kistenflitz.js", "Die Datei kistenflitz.js fehlt auf dem Server (Antwort 404)"),
             ("kistenflitz.*.wasm", "fehlt auf dem Server (Antwort 404)"),
             ("fonts/DejaVuSans.*.ttf", "fehlt auf dem Server (Antwort 404)"))
    for missing, said in cases:
        copy = os.path.join(scratch, "without-" + missing.replace("/", "-").replace("*", "x"))
        shutil.copytree(site, copy)
        folder, pattern = os.path.split(os.path.join(copy, missing))
        stem, extension = pattern.split("*") if "*" in pattern else (pattern, "")
        named = [name for name in os.listdir(folder) if name.startswith(stem) and extension in name]
        for name in named:
            os.remove(os.path.join(folder, name))
        file = min(named, key=len)
        server = Server(copy)
        try:
            text, elapsed = notice_within(server.url)
        except AssertionError as error:
            text, elapsed = str(error), 99
        finally:
            server.stop()
        results.check(f"without {missing} the page says that {file} is missing on the server, and to reload",
                      said in text and file in text and "neu laden" in text and "Verbindung" not in text,
                      f"expected {said!r} with {file} and the advice, got after {elapsed:.2f} s: {text!r}")

    # The connection gone once the page has come: the program's file never arrives.
    server = Server(site)
    try:
        page.cdp("Network.enable")
        page.cdp("Network.setBlockedURLs", urls=["*.wasm"])
        text, elapsed = notice_within(server.url)
    except AssertionError as error:
        text, elapsed = str(error), 99
    finally:
        page.cdp("Network.setBlockedURLs", urls=[])
        server.stop()
    results.check("a connection lost on the way is named as such, with the file it was bringing",
                  "Verbindung zum Server ist abgebrochen" in text and ".wasm" in text and "neu laden" in text,
                  f"expected the lost connection and the wasm's name, got after {elapsed:.2f} s: {text!r}")


def startup_box(page, results, build, scratch):
    """A program that stops at start-up (no window description): its error
    box is the page's window, with the page's title and the game's icon."""
    server = Server(os.path.join(build, "startup-box-site"))
    try:
        page.driver.get(server.url)
        page.wait_for(lambda: page.js("var d = document.querySelector('.kf-dialog'); return d && !d.hidden"), 15,
                      "the start-up error box")
        # The page's icon is the game's: the manifest's small one from the
        # start, or the one the program hands its box (encoded after the fact).
        page.wait_for(lambda: page.js("return /icon-192\\.[0-9a-f]+\\.png$|^blob:/"
                                      ".test(document.querySelector('link[rel=icon]').href)"), 10, "the game's icon")
        seen = page.js("""
            var d = document.querySelector('.kf-dialog');
            return [document.title, document.body.dataset.kfState, document.getElementById('kf-status').hidden,
                    d.querySelectorAll('.kf-title button').length, d.querySelector('canvas').getAttribute('aria-label'),
                    document.querySelectorAll('.kf-window').length];""")
        results.check("an error at start-up shows its box as the page's window: the title, the icon, close alone",
                      # The application's title, from the script's name as from the program's on Linux.
                      seen == ["kistenflitz", "running", True, 1, "Meldung: kistenflitz", 1],
                      f"expected the box alone under the page's title, got {seen}")
        page.key("Enter")
        page.wait_for(lambda: page.state() == "ended", 10, "the end after the box's OK")
        results.check("the box's OK ends the program, and the page says so", True)
    finally:
        server.stop()
