#!/usr/bin/env bash
# Measures the browser version as Lighthouse sees it (a benchmark, not a
# test: ./test.sh does not run it, the figures depend on the machine): builds
# the web preset, serves it with tools/serve-web.sh, runs Lighthouse 12.2.3
# (from the npm registry, into build/lighthouse) in Debian's Chromium for a
# phone (simulated slow 4G, 4x slower CPU) and a desktop, prints the scores
# and the main timings, then tools/web-load.py's bytes per file and the start
# on an emulated slow line. Usage: tools/web-lighthouse.sh [REPORT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
version=12.2.3
reports=${1:-$root/build/lighthouse/reports}

source tools/install-deps.sh
kf_install_missing "${KF_WEB_PACKAGES[@]}"
command -v npm >/dev/null || kf_install_missing npm
tool=$root/build/lighthouse
if [[ "$(node -p "require('$tool/node_modules/lighthouse/package.json').version" 2>/dev/null)" != "$version" ]]; then
    npm install --exact --no-audit --no-fund --prefix "$tool" "lighthouse@$version"
fi

cmake --preset web >/dev/null && cmake --build --preset web -j"$(nproc)" >/dev/null
mkdir -p "$reports"
log=$(mktemp -t kf-lighthouse-serve.XXXXXX)
tools/serve-web.sh 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q http "$log" && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$log")

for form in mobile desktop; do
    flags=()
    [[ $form == desktop ]] && flags=(--preset=desktop)
    # A profile of its own each time: Lighthouse measures a first visit.
    CHROME_PATH=/usr/bin/chromium "$tool/node_modules/.bin/lighthouse" "$url" "${flags[@]}" --quiet \
        --only-categories=performance,accessibility,best-practices \
        --chrome-flags="--headless=new --no-sandbox" \
        --output=json --output=html --output-path="$reports/$form"
    node -e '
        const r = require(process.argv[1]);
        const c = r.categories, a = r.audits;
        const score = k => Math.round(c[k].score * 100);
        const ms = k => a[k].displayValue;
        console.log(`${process.argv[2]}: Performance ${score("performance")}, Accessibility ${score("accessibility")},` +
                    ` Best Practices ${score("best-practices")}; FCP ${ms("first-contentful-paint")},` +
                    ` LCP ${ms("largest-contentful-paint")}, TBT ${ms("total-blocking-time")},` +
                    ` CLS ${ms("cumulative-layout-shift")}, Speed Index ${ms("speed-index")}`);
        for (const [id, audit] of Object.entries(a))
            if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative" &&
                audit.scoreDisplayMode !== "manual")
                console.log(`  not full marks: ${id} (${audit.score}) ${audit.displayValue || ""}`);
    ' "$reports/$form.report.json" "$form"
done
echo "reports: $reports/{mobile,desktop}.report.html"
/usr/bin/python3 tools/web-load.py
