#!/usr/bin/env bash
# Who asks for each X reply before the first frame: runs the game (the
# package build) under gdb in a private Xvfb, stops at every blocking Xlib
# reply (_XReply) and connection (_XConnectXCB) until the first image is put
# (XShmPutImage or XPutImage), and prints, in order and with repeats
# counted, the Xlib call that waited and the innermost function of the game
# that led to it (the game's own X11 helpers or the seam function that
# called SDL) (SDL's own functions have no symbols in Debian's build).
# Xlib waits once per reply here; xtrace (bench/compare.sh --trips) shows
# which of them the server answered together.
#   bench/trip-callers.sh [GAME-ARGS...]
# Needs gdb (not among the test packages: apt-get install gdb).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
case "${1:-}" in -h|--help) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 0 ;; esac
for tool in cmake Xvfb gdb awk; do
    command -v "$tool" >/dev/null || { echo "trip-callers.sh: $tool is missing" >&2; exit 1; }
done
cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)" --target kistenflitz >/dev/null
game=build/package/app/kistenflitz

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-callers.XXXXXX")
source tests/support/xvfb.sh
cleanup() {
    xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
xvfb_start "$tmp" 1280x1024
export DBUS_SESSION_BUS_ADDRESS=disabled:

cat >"$tmp/commands" <<'GDB'
set pagination off
set print frame-arguments none
set breakpoint pending on
break _XReply
commands
silent
printf "=== reply\n"
bt 30
continue
end
break _XConnectXCB
commands
silent
printf "=== connection\n"
bt 30
continue
end
break XShmPutImage
commands
printf "=== first frame\n"
kill
quit
end
break XPutImage
commands
printf "=== first frame\n"
kill
quit
end
run
GDB
timeout 120 gdb -q -batch -x "$tmp/commands" --args "$game" "$@" >"$tmp/gdb.out" 2>&1 || true
grep -q '^=== first frame' "$tmp/gdb.out" || { echo "trip-callers.sh: no first frame under gdb" >&2; tail "$tmp/gdb.out" >&2; exit 1; }
# Each stop: the outermost Xlib call in the innermost run of Xlib frames,
# and the innermost frame that is neither Xlib, xcb nor unnamed.
awk '
function flush() { if (kind != "") print kind "\t" (x == "" ? "-" : x) "\t" (g == "" ? "-" : g); kind = "" }
/^=== first frame/ { flush(); exit }
/^===/ { flush(); kind = $2; x = ""; g = ""; inx = 1; next }
/^#/ {
    f = $0; sub(/^#[0-9]+ +(0x[0-9a-f]+ in )?/, "", f); sub(/ ?\(.*/, "", f)
    xlib = $0 ~ / from [^ ]*lib(X[a-z0-9]*|xcb)[.]so/
    if (xlib && inx && f != "_XReply" && f != "_XConnectXCB") x = f
    else if (!xlib) inx = 0
    # The program itself: a frame with a name and no library it is "from".
    if ($0 !~ / from / && f != "??" && g == "") g = f
}
END { flush() }' "$tmp/gdb.out" | uniq -c | awk -F'\t' '{printf "%-30s %-28s %s\n", $1, $2, $3}'
