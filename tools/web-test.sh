#!/usr/bin/env bash
# Builds the browser version (the web preset) and plays it in headless
# Chromium (tests/web/browser_test.py), after installing what both need.
# Its last line is "N passed, N failed"; exit status 0 only when all passed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

source tools/install-deps.sh
kf_install_missing "${KF_WEB_PACKAGES[@]}"

log=$(mktemp -t kf-web-build.XXXXXX)
# The page's fonts and icons first, one rule at a time from an empty folder:
# a rule that writes into a folder it does not make fails here, whatever
# order a parallel build happens to take.
if ! { cmake --preset web && rm -rf build/web/web-assets &&
    cmake --build --preset web --target kf_web_assets -j1 &&
    cmake --build --preset web -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "web-test: the web build failed; no browser test was run" >&2
    echo "0 passed, 1 failed"
    exit 1
fi
rm -f "$log"

# The desktop's start screen, when there is one, is what the page must look like.
reference=docs/screenshots/start.png
[[ -f "$reference" ]] || reference=""
shots=$(mktemp -d -t kf-web-shots.XXXXXX)
status=0
timeout 300 /usr/bin/python3 tests/web/browser_test.py build/web "$reference" "$shots" || status=$?
if ((status == 0)); then
    rm -rf "$shots"
else
    ((status == 124)) && echo "web-test: the browser test took over 300 s and was stopped" && echo "0 passed, 1 failed"
    echo "web-test: screenshots of the canvas are kept in $shots"
fi
exit "$status"
