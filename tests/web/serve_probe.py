"""tools/serve-web.sh asked as a hostile client would ask it: paths that
climb out of the site in every encoding, a link out of the folder, a body
that looks like a second request, refused encodings in capitals, tags in
lists, a request with no version, and 200 connections at once. The answers
are those of a careful static server: nothing outside the site, one answer
per request, the encoding the client takes, 304 for any matching tag."""
import os
import shutil
import socket
import subprocess
import threading
import time

from harness import Server

SECRET = "/etc/passwd"  # what a way out of the site would show: "root:x:0:0"


def connect(port, timeout=20):
    return socket.create_connection(("127.0.0.1", port), timeout=timeout)


def read_answer(sock, buffered=b""):
    """One HTTP/1.1 answer off the connection: (status, headers, body, rest)."""
    data = buffered
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return None, {}, b"", data
        data += chunk
    head, data = data.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    while len(data) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        data += chunk
    return status, headers, data[:length], data[length:]


def ask(port, path, headers=(), method="GET"):
    with connect(port) as sock:
        lines = [f"{method} {path} HTTP/1.1", "Host: 127.0.0.1", "Connection: close"] + list(headers)
        sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        status, answer_headers, body, _ = read_answer(sock)
        return status, answer_headers, body


def listen_backlog(port):
    """The listening socket's queue length, as the kernel keeps it (ss's Send-Q)."""
    out = subprocess.run(["ss", "-Hltn", f"sport = :{port}"], capture_output=True, text=True).stdout
    return max((int(line.split()[2]) for line in out.splitlines() if line.strip()), default=0)


def probe(page, results, site, scratch):
    """`page` is the browser's, not needed here: the probe speaks HTTP itself."""
    # A copy of the site with links out of it, as a careless deploy leaves them.
    copy = os.path.join(scratch, "probed-site")
    shutil.copytree(site, copy)
    os.symlink(SECRET, os.path.join(copy, "passwd.txt"))
    os.symlink("/etc", os.path.join(copy, "etc"))
    with open(os.path.join(copy, ".secret"), "w") as f:
        f.write("not the site's\n")
    server = Server(copy)
    port = int(server.url.rstrip("/").rsplit(":", 1)[1])
    try:
        # Held open from the start and never used: the server lets it go.
        idle = connect(port, timeout=60)

        climbs = ["/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/%2E%2E%2F%2E%2E%2Fetc%2Fpasswd",
                  "/..%2f..%2f..%2fetc%2fpasswd", "/%252e%252e/%252e%252e/etc/passwd", "/..%5c..%5c..%5cetc%5cpasswd",
                  "/%c0%ae%c0%ae/%c0%ae%c0%ae/etc/passwd", "/fonts/../../../etc/passwd", "//etc/passwd",
                  "/passwd.txt", "/etc/passwd", "/.secret", "/fonts/"]
        answers = {path: ask(port, path) for path in climbs}
        # The same dot file asked for by a client that refuses brotli, which is answered elsewhere.
        answers["/.secret (br refused)"] = ask(port, "/.secret", ["Accept-Encoding: BR;Q=0"])
        leaked = {path: status for path, (status, _, body) in answers.items()
                  if status == 200 or b"root:" in body or b"not the site" in body or b"Index of" in body}
        results.check("nothing outside the site, no link, no dot file and no folder listing is served",
                      not leaked, f"expected 400, 403 or 404 for each, got {leaked}")
        print("     probe: " + ", ".join(f"{path} {status}" for path, (status, _, _) in answers.items()))

        # A GET with a body on a kept connection: the body is the first
        # request's, the second request is the one after it.
        smuggled = b"GET /etc/passwd HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
        with connect(port) as sock:
            sock.sendall(b"GET /manifest.webmanifest HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         b"Content-Length: %d\r\n\r\n" % len(smuggled) + smuggled +
                         b"GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            first, _, body1, rest = read_answer(sock)
            second, _, body2, rest = read_answer(sock, rest)
            third, _, _, _ = read_answer(sock, rest)
        results.check("a GET with a body on a kept connection is one request, and the next is the next",
                      first == 200 and b"Kistenflitz" in body1 and second == 200 and b"<html" in body2
                      and third is None, f"expected the manifest, then the page, then the end; got {first}, "
                      f"{second}, {third}")

        script = "/kistenflitz.js"
        encodings = {accept: ask(port, script, [f"Accept-Encoding: {accept}"])[1].get("content-encoding", "identity")
                     for accept in ("BR;Q=0", "BR;Q=0, gzip", "GZIP;Q=0", "gzip;q=0", "gzip; q=0.000", "br;q=0, gzip;q=0", "gzip;q=0, br",
                                    "identity", "GZIP", "br, gzip")}
        expected = {"BR;Q=0": "identity", "BR;Q=0, gzip": "gzip", "GZIP;Q=0": "identity", "gzip;q=0": "identity", "gzip; q=0.000": "identity",
                    "br;q=0, gzip;q=0": "identity", "gzip;q=0, br": "br", "identity": "identity", "GZIP": "gzip",
                    "br, gzip": "br"}
        results.check("an encoding the client refuses (q=0, in any case) is never sent",
                      encodings == expected, f"expected {expected}, got {encodings}")
        print("     probe: " + ", ".join(f"{accept!r} -> {coding}" for accept, coding in encodings.items()))

        _, headers, _ = ask(port, script)
        tag = headers.get("etag", "")
        weak = tag if tag.startswith("W/") else "W/" + tag
        tags = {match: ask(port, script, [f"If-None-Match: {match}"])[0]
                for match in (tag, f'"other", {tag}', weak, "*", '"other"')}
        results.check("If-None-Match: the tag, a list holding it, its weak form and * are 304, another tag 200",
                      tag and list(tags.values()) == [304, 304, 304, 304, 200], f"for {tag}: got {tags}")
        print("     probe: " + ", ".join(f"If-None-Match {match} -> {status}" for match, status in tags.items()))

        # A request without a version: answered or refused, and closed, not held.
        data, closed = b"", False
        with connect(port) as sock:
            sock.sendall(b"GET /\r\n")
            try:
                while True:
                    chunk = sock.recv(65536)
                    if not chunk:
                        closed = True
                        break
                    data += chunk
            except socket.timeout:
                pass
        results.check("a request without a version gets an answer and the connection closes", closed,
                      f"expected the connection closed within 20 s, got {len(data)} bytes and no end")
        print(f"     probe: 'GET /' with no version -> {len(data)} bytes, {data[:40]!r}, "
              f"{'closed' if closed else 'held open'}")

        # 200 connections at once: the listen queue holds them all (a short
        # one makes the rest retry a second later), and each is answered.
        backlog = listen_backlog(port)
        statuses = []
        lock = threading.Lock()

        def one():
            try:
                status = ask(port, "/index.html")[0]
            except OSError as error:
                status = str(error)
            with lock:
                statuses.append(status)
        threads = [threading.Thread(target=one) for _ in range(200)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(60)
        results.check("200 connections at once on loopback: the listen queue holds them and each gets its page",
                      backlog >= 200 and statuses.count(200) == 200,
                      f"expected a queue of 200 or more and 200 answers 200, got {backlog} and "
                      f"{sorted(set(map(str, statuses)))} ({statuses.count(200)} of 200)")
        print(f"     probe: listen queue {backlog}, {statuses.count(200)} of 200 answered 200")

        # The connection opened at the start and never used is closed by the
        # server (its deadline for a request's head), not held for ever.
        deadline = time.monotonic() + 60
        closed = False
        while time.monotonic() < deadline:
            try:
                if idle.recv(1) == b"":
                    closed = True
                    break
            except socket.timeout:
                continue
            except OSError:
                closed = True
                break
        idle.close()
        results.check("an idle connection is let go by the server", closed, "expected it closed within 60 s")
    finally:
        server.stop()
