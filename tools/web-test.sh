#!/usr/bin/env bash
# Builds the browser version (the web preset) and plays it, served by nginx
# (tools/serve-web.sh), in headless Chromium (tests/web/browser_test.py, the
# whole suite with the server's probe) and in Firefox ESR through WebDriver
# BiDi (tests/web/firefox_test.cjs, the main cases), after installing what
# they need. An engine that cannot run fails the suite. Its last line is
# "N passed, N failed"; exit status 0 only when all passed.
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

# The second engine's driver: puppeteer-core at a pinned version, from npm
# into the build folder (it brings no browser: Debian's Firefox ESR is the one).
PUPPETEER_VERSION=24.43.1
node_dir=build/web/node
if [[ "$(cat "$node_dir/node_modules/puppeteer-core/package.json" 2>/dev/null |
         /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["version"])' 2>/dev/null)" != "$PUPPETEER_VERSION" ]]; then
    if ! command -v npm >/dev/null || ! npm install --no-audit --no-fund --save-exact --prefix "$node_dir" \
            "puppeteer-core@$PUPPETEER_VERSION" >"$log" 2>&1; then
        cat "$log" 2>/dev/null
        echo "web-test: puppeteer-core $PUPPETEER_VERSION could not be installed (Node.js and npm are needed)" >&2
    fi
fi
rm -f "$log"

# The desktop's start screen, when there is one, is what the page must look like.
reference=docs/screenshots/start.png
[[ -f "$reference" ]] || reference=""
shots=$(mktemp -d -t kf-web-shots.XXXXXX)
chromium_log=$(mktemp -t kf-web-chromium.XXXXXX)
firefox_log=$(mktemp -t kf-web-firefox.XXXXXX)
trap 'rm -f "$chromium_log" "$firefox_log"' EXIT

# Each engine's summary line: "N passed, N failed"; a run that ended
# without one (stopped, crashed) counts as one failure.
summary() {
    local line
    line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$1" | tail -n 1)
    echo "${line:-0 passed, 1 failed}"
}

status=0
started=$SECONDS
timeout 420 /usr/bin/python3 tests/web/browser_test.py build/web "$reference" "$shots" 2>&1 | tee "$chromium_log" ||
    status=1
chromium_time=$((SECONDS - started))
started=$SECONDS
if command -v node >/dev/null; then
    KF_NODE_MODULES="$root/$node_dir/node_modules" timeout 300 node tests/web/firefox_test.cjs build/web 2>&1 |
        tee "$firefox_log" || status=1
else
    echo "FAIL firefox: Node.js is missing, so Firefox cannot be driven here" | tee "$firefox_log"
    status=1
fi
firefox_time=$((SECONDS - started))

read -r cp _ cf _ <<<"$(summary "$chromium_log")"
read -r fp _ ff _ <<<"$(summary "$firefox_log")"
echo "web-test: Chromium $cp passed, $cf failed in ${chromium_time} s; Firefox $fp passed, $ff failed in ${firefox_time} s"
((cf + ff == 0)) || status=1
if ((status == 0)); then
    rm -rf "$shots"
else
    echo "web-test: screenshots of the canvas are kept in $shots"
fi
echo "$((cp + fp)) passed, $((cf + ff)) failed"
exit "$status"
