#!/usr/bin/python3
"""Measures the CPU time that headless Chromium spends while the game waits on
its start screen, against the same browser on a blank page (a benchmark, not a
test: the numbers depend on the machine).

Usage: tools/web-idle-cpu.py [SITE_DIR] [SECONDS]   (default build/web/site, 10 s)
"""
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from harness import start_chromium  # noqa: E402


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo += children.get(pid, [])
    return found


def cpu_ticks(root):
    """Each process's CPU time (user + system) under `root`, in clock ticks."""
    ticks = {}
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[pid] = int(fields[11]) + int(fields[12])
        except OSError:
            continue
    return ticks


def measure(root, seconds):
    time.sleep(1)  # let loading settle
    before = cpu_ticks(root)
    time.sleep(seconds)
    after = cpu_ticks(root)
    # Processes that ended meanwhile are lost; new ones count whole.
    spent = sum(t - before.get(pid, 0) for pid, t in after.items())
    return spent / os.sysconf("SC_CLK_TCK")


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    blank = tempfile.mkdtemp(prefix="kf-blank-")
    with open(os.path.join(blank, "index.html"), "w") as f:
        f.write("<!doctype html><title>blank</title>")
    servers = []
    for folder in (blank, site):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        servers.append(server)
    profile = tempfile.mkdtemp(prefix="kf-chromium-")
    driver, service = start_chromium(profile)
    try:
        root = service.process.pid
        driver.get(f"http://127.0.0.1:{servers[0].server_address[1]}/")
        idle_blank = measure(root, seconds)
        driver.get(f"http://127.0.0.1:{servers[1].server_address[1]}/")
        deadline = time.monotonic() + 15
        while driver.execute_script("return document.body.dataset.kfState") != "running":
            if time.monotonic() > deadline:
                raise SystemExit("the game did not start")
            time.sleep(0.1)
        idle_game = measure(root, seconds)
    finally:
        driver.quit()
        for server in servers:
            server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(blank, ignore_errors=True)
    print(f"browser CPU over {seconds:.0f} s: blank page {idle_blank:.2f} s ({100 * idle_blank / seconds:.1f} %), "
          f"start screen {idle_game:.2f} s ({100 * idle_game / seconds:.1f} %)")


if __name__ == "__main__":
    main()
