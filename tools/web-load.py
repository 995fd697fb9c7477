#!/usr/bin/python3
"""Measures what a first visit of the browser version costs (a benchmark, not
a test): the bytes on the wire per file as tools/serve-web.sh sends them
(the service worker's copies included), and on an emulated slow line the
time from the request of the page to the first frame of the game's start
screen, for a first visit and a visit with everything kept.

Usage: tools/web-load.py [SITE_DIR] [KBIT_PER_S] [RTT_MS]
       (default build/web/site, 1600 kbit/s, 150 ms: Lighthouse's "slow 4G")
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from harness import ROOT, Page, Server  # noqa: E402

# Set before the page's own scripts run: notes when the canvas first shows
# the start screen's green.
WATCH = """
(function () {
  function look() {
    var canvas = document.querySelector('.kf-window canvas');
    if (canvas) {
      var p = canvas.getContext('2d').getImageData(2, 2, 1, 1).data;
      if (p[0] === 0 && p[1] === 128 && p[2] === 0) { window.kfGreenAt = performance.now(); return; }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
})();
"""


def visit(page, kbit, rtt):
    page.cdp("Network.enable")
    page.cdp("Network.emulateNetworkConditions", offline=False, latency=rtt,
             downloadThroughput=kbit * 1000 / 8, uploadThroughput=kbit * 1000 / 8 / 2)
    page.driver.get(page.url)
    page.wait_for(lambda: page.js("return window.kfGreenAt"), 120, "the start screen")
    return page.js("return window.kfGreenAt") / 1000


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web", "site")
    kbit = float(sys.argv[2]) if len(sys.argv) > 2 else 1600
    rtt = float(sys.argv[3]) if len(sys.argv) > 3 else 150
    scratch = tempfile.mkdtemp(prefix="kf-web-load-")
    server = Server(site)
    page = None
    try:
        page = Page(server.url, os.path.join(scratch, "profile"))
        page.cdp("Page.enable")
        page.cdp("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
        first = visit(page, kbit, rtt)
        # The worker's copies: until it is active they are still on their way.
        page.wait_for(lambda: page.driver.execute_async_script(
            "var done = arguments[0]; navigator.serviceWorker.getRegistration().then(function (r) {"
            " done(!!(r && r.active && r.active.state === 'activated')); });"), 120, "the service worker")
        answers = server.taken()
        again = visit(page, kbit, rtt)
    finally:
        if page:
            page.quit()
        server.stop()
        shutil.rmtree(scratch, ignore_errors=True)

    per_file = {}
    for path, status, encoding, size in answers:
        name, count, total, how = per_file.get(path, (path, 0, 0, set()))
        how.add(f"{status} {encoding}")
        per_file[path] = (name, count + 1, total + size, how)
    print("bytes on the wire, first visit (headers included):")
    for name, count, total, how in sorted(per_file.values(), key=lambda entry: -entry[2]):
        print(f"  {total:>8}  {name}  ({', '.join(sorted(how))})")
    print(f"  {sum(entry[2] for entry in per_file.values()):>8}  in all, {len(answers)} answers")
    print(f"start screen on a {kbit:g} kbit/s line with {rtt:g} ms round trips: first visit {first:.2f} s, "
          f"next visit {again:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
