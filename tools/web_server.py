#!/usr/bin/python3
"""Serves the browser version's site as a production web server should
(tools/serve-web.sh runs it): the .br or .gz beside a file when the browser
takes that encoding, the right media types, and cache rules by name: files
named after their content (name.0123456789.ext) are kept for a year, all
others (the page, the script, the manifest, the service worker) are
revalidated on each use and answered "304 Not Modified" when unchanged.

Usage: web_server.py SITE_DIR PORT   (PORT 0: any free one; the address is printed)
"""
import email.utils
import hashlib
import http.server
import os
import re
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".otf": "font/otf",
    ".ttf": "font/ttf",
    ".png": "image/png",
    ".copyright": "text/plain; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
}
CONTENT_NAMED = re.compile(r"\.[0-9a-f]{10}\.[a-z0-9]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
REPORTING = threading.Lock()


def accepted(header):
    """The encodings the request takes, by name (q=0 excluded)."""
    names = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:] or 0) == 0:
                    continue
            except ValueError:
                continue  # a weight that is no number takes nothing
        names.add(name.strip().lower())
    return names


class SiteHandler(http.server.BaseHTTPRequestHandler):
    site = "."
    protocol_version = "HTTP/1.1"  # one connection for all the page's requests

    def version_string(self):
        return "kistenflitz-serve"

    def log_message(self, format, *args):
        pass

    def end_headers(self):
        self.header_bytes = sum(len(line) for line in getattr(self, "_headers_buffer", [])) + 2
        super().end_headers()

    def report(self, status, encoding, body_bytes):
        """With KF_WEB_SERVER_LOG set, one line per answer on stderr: what a
        test or a measure needs to count the bytes on the wire."""
        if os.environ.get("KF_WEB_SERVER_LOG"):
            path = urllib.parse.urlsplit(self.path).path
            line = f"served {path} {status} {encoding or 'identity'} {self.header_bytes + body_bytes}\n"
            with REPORTING:  # whole lines, whatever the threads do
                sys.stderr.write(line)
                sys.stderr.flush()

    def locate(self):
        """The file the request names inside the site, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [part for part in path.split("/") if part not in ("", ".")]
        if ".." in parts or any(part.startswith(".") for part in parts):
            return None
        full = os.path.join(self.site, *parts)
        if os.path.isdir(full):
            if not path.endswith("/"):
                return "redirect"
            full = os.path.join(full, "index.html")
        return full if os.path.isfile(full) else None

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        full = self.locate()
        if full == "redirect":
            self.send_response(301)
            self.send_header("Location", urllib.parse.urlsplit(self.path).path + "/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.report(301, None, 0)
            return
        if full is None:
            body = b"Nicht gefunden.\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            self.report(404, None, len(body) if send_body else 0)
            return
        name = os.path.basename(full)
        extension = os.path.splitext(name)[1]
        encoding, served = None, full
        takes = accepted(self.headers.get("Accept-Encoding", ""))
        for coding, suffix in ENCODINGS:
            if coding in takes and os.path.isfile(full + suffix):
                encoding, served = coding, full + suffix
                break
        stat = os.stat(served)
        # One tag per file and encoding: a cache never takes one for the other.
        tag = '"' + hashlib.sha1(f"{served}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:16] + '"'
        self.send_response(304 if self.headers.get("If-None-Match") == tag else 200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        if CONTENT_NAMED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if any(os.path.isfile(full + suffix) for _, suffix in ENCODINGS):
            self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("X-Content-Type-Options", "nosniff")
        if self.headers.get("If-None-Match") == tag:
            self.end_headers()
            self.report(304, encoding, 0)
            return
        self.send_header("Content-Length", str(stat.st_size))
        self.end_headers()
        if send_body:
            with open(served, "rb") as f:
                self.wfile.write(f.read())
        self.report(200, encoding, stat.st_size if send_body else 0)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    SiteHandler.site = os.path.abspath(sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), SiteHandler)
    print(f"Kistenflitz: http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
