#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by `cmake --build --preset web`)
# on this machine only: tools/serve-web.sh [PORT], then open http://127.0.0.1:PORT/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
site=${KF_WEB_SITE:-$root/build/web/site}
port=${1:-8000}
if [[ ! -f "$site/index.html" ]]; then
    echo "serve-web: no page in $site; build it first: cmake --preset web && cmake --build --preset web" >&2
    exit 1
fi
echo "Kistenflitz: http://127.0.0.1:$port/ (Ctrl+C ends)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
