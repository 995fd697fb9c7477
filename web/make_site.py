#!/usr/bin/python3
"""Puts the browser version's site together from the program (Emscripten's
.js and .wasm), the page's templates and the built assets (fonts cut to the
characters the game shows, their licences, the icons):

- the wasm shrunk once more by wasm-opt (the figures are printed);
- the PNG icons deflated for real (the converter stores them raw);
- files that never change under their name (wasm, fonts, icons) named after
  their content, so a server may let browsers keep them for a year;
- the page, the manifest and the service worker told those names; the
  worker's cache is named after the whole site, so every build has its own;
- a .br and a .gz beside each file that compresses.

Usage: make_site.py --program DIR --assets DIR --templates DIR --site DIR
                    [--wasm-opt PATH] [--brotli PATH] [--gzip PATH]
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

# Files named after their content; the rest keep their names and are revalidated.
CONTENT_NAMED = (".wasm", ".otf", ".ttf", ".png")
COMPRESSIBLE = (".html", ".js", ".wasm", ".webmanifest", ".otf", ".ttf", ".copyright")
WORKER = "service-worker.js"


def deflate_png(data):
    """The same picture with its image data deflated at the highest level."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    chunks, image, at = [], b"", 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            image += body
        else:
            chunks.append((kind, body))
    pixels = zlib.compress(zlib.decompress(image), 9)
    out = bytearray(data[:8])
    for kind, body in chunks[:1] + [(b"IDAT", pixels)] + chunks[1:]:
        out += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return bytes(out)


def content_name(path, data):
    stem, extension = os.path.splitext(path)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{extension}"


def compress(path, brotli, gzip):
    size = os.path.getsize(path)
    for suffix, command in ((".br", [brotli, "-q", "11", "-f", "-o", path + ".br", path]),
                            (".gz", [gzip, "-9", "-n", "-k", "-f", path])):
        subprocess.run(command, check=True)
        # A copy that saves nothing is no use to a server.
        if os.path.getsize(path + suffix) >= size:
            os.remove(path + suffix)


def main():
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("--program", required=True)
    options.add_argument("--assets", required=True)
    options.add_argument("--templates", required=True)
    options.add_argument("--site", required=True)
    options.add_argument("--wasm-opt")
    options.add_argument("--brotli", default="brotli")
    options.add_argument("--gzip", default="gzip")
    args = options.parse_args()

    files = {}  # site path -> bytes
    with open(os.path.join(args.program, "kistenflitz.js"), "rb") as f:
        files["kistenflitz.js"] = f.read()
    wasm = os.path.join(args.program, "kistenflitz.wasm")
    if args.wasm_opt:
        shrunk = os.path.join(args.program, "kistenflitz.opt.wasm")
        # The features Emscripten's output uses, and no more.
        subprocess.run([args.wasm_opt, "-Oz", "--converge", "--enable-mutable-globals", "--enable-sign-ext",
                        wasm, "-o", shrunk], check=True)
        print(f"make_site: kistenflitz.wasm {os.path.getsize(wasm)} -> {os.path.getsize(shrunk)} bytes by wasm-opt -Oz")
        wasm = shrunk
    with open(wasm, "rb") as f:
        files["kistenflitz.wasm"] = f.read()
    for folder, _, names in os.walk(args.assets):
        for name in names:
            full = os.path.join(folder, name)
            with open(full, "rb") as f:
                data = f.read()
            path = os.path.relpath(full, args.assets).replace(os.sep, "/")
            files[path] = deflate_png(data) if path.endswith(".png") else data

    renamed = {}
    for path in sorted(files):
        if path.endswith(CONTENT_NAMED):
            renamed[path] = content_name(path, files[path])
    files = {renamed.get(path, path): data for path, data in files.items()}

    def told(text):
        for old, new in renamed.items():
            text = text.replace(f'"{old}"', f'"{new}"')
        return text

    for name in ("index.html", "manifest.webmanifest"):
        with open(os.path.join(args.templates, name), encoding="utf-8") as f:
            files[name] = told(f.read()).encode("utf-8")
    json.loads(files["manifest.webmanifest"])  # a broken manifest fails the build, not the install

    version = hashlib.sha256()
    for path in sorted(files):
        version.update(path.encode() + b"\0" + hashlib.sha256(files[path]).digest())
    with open(os.path.join(args.templates, WORKER), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version.hexdigest()[:12])
    worker = worker.replace("@FILES@", json.dumps(sorted(files)))
    files[WORKER] = worker.encode("utf-8")

    if os.path.isdir(args.site):
        shutil.rmtree(args.site)
    for path, data in files.items():
        full = os.path.join(args.site, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        if path.endswith(COMPRESSIBLE):
            compress(full, args.brotli, args.gzip)
    return 0


if __name__ == "__main__":
    sys.exit(main())
