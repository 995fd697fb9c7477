#!/usr/bin/env bash
# Without a display the program must say so and end, never run invisibly:
# neither when no display is named nor when the named one cannot be opened
# (SDL would then fall back to its offscreen driver). Needs no display.
set -euo pipefail
program=$1

expect_no_display() {
    local what=$1 output status=0
    shift
    output=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" DBUS_SESSION_BUS_ADDRESS=disabled: \
        timeout 20 "$program" 2>&1 </dev/null) || status=$?
    if [[ "$status" != 77 ]]; then
        echo "FAIL ($what): expected the no-display exit (77), got $status: $output" >&2
        exit 1
    fi
    if [[ "$output" != *"Anzeige"* ]]; then
        echo "FAIL ($what): expected a word of the display (\"Anzeige\"), got: $output" >&2
        exit 1
    fi
}

expect_no_display "no DISPLAY" -u DISPLAY
# A display number no server listens on; the socket directory is not consulted
# by name, so any free number will do.
expect_no_display "unreachable DISPLAY" DISPLAY=:64999
echo "seam without a display: passed"
