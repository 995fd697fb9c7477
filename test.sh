#!/usr/bin/env bash
# Builds Kistenflitz in the default and the sanitizer presets and runs every
# test in a private virtual display of its own. Installs missing Debian
# packages first. Exit status 0 only when everything passed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"

source tools/install-deps.sh
kf_install_missing "${KF_TEST_PACKAGES[@]}"

jobs=$(nproc)
for preset in default sanitize windows; do  # windows: Kistenflitz.exe, tested under Wine
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j"$jobs"; }; then
        echo "test.sh: the $preset build failed; no tests were run" >&2
        exit 1
    fi
done

source tests/e2e/lib.sh
trap e2e_cleanup EXIT
# Always a display of our own, even from a desktop session: the tests move
# the pointer and type, and must neither disturb the desktop nor meet its
# window manager.
unset WAYLAND_DISPLAY
e2e_start_xvfb
echo "Testing on a private Xvfb display $DISPLAY"
# SDL would otherwise start a session bus of its own for every window.
export DBUS_SESSION_BUS_ADDRESS=disabled:
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1

failed=0
summaries=()
for preset in default sanitize windows; do
    log="$E2E_TMP/ctest-$preset.log"
    status=0
    ctest --preset "$preset" -j"$jobs" </dev/null 2>&1 | tee "$log" || status=$?
    ((status == 0)) || failed=1
    summaries+=("$preset: $(grep -E 'tests passed|No tests were found' "$log" | tail -n 1 || echo "ctest failed to run")")
done

# Fuzz smoke run: each fuzz target a few seconds on its corpus (clang only).
fuzz_log="$E2E_TMP/fuzz.log"
fuzz_status=0
tools/fuzz.sh --smoke </dev/null 2>&1 | tee "$fuzz_log" || fuzz_status=$?
((fuzz_status == 0)) || failed=1
summaries+=("fuzz: $( ((fuzz_status == 0)) && echo "no findings" || echo "FAILED, see $fuzz_log")")

# --- the browser version: built, served by nginx, played in Chromium and Firefox ---
web_status=0
tools/web-test.sh </dev/null 2>&1 | tee "$E2E_TMP/web.log" || web_status=$?
((web_status == 0)) || failed=1
summaries+=("web: $(tail -n 1 "$E2E_TMP/web.log")")
# --- end of the browser version ---

echo
echo "Summary"
printf '  %s\n' "${summaries[@]}"
exit "$failed"
