#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by `cmake --build --preset web`)
# on this machine only, as a production server should (tools/web_server.py:
# the precompressed .br/.gz with Content-Encoding, the right media types,
# cache rules by name): tools/serve-web.sh [PORT], then open http://127.0.0.1:PORT/
# (PORT 0 takes any free one). KF_WEB_SITE names another site folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
site=${KF_WEB_SITE:-$root/build/web/site}
port=${1:-8000}
if [[ ! -f "$site/index.html" ]]; then
    echo "serve-web: no page in $site; build it first: cmake --preset web && cmake --build --preset web" >&2
    exit 1
fi
exec /usr/bin/python3 "$root/tools/web_server.py" "$site" "$port"
