#!/usr/bin/env bash
# The real SDL seam on a real X display: window size and place, the first
# frame's pixels, a click that repaints, a second window, a double-click, and a window
# manager's close request that ends the program with 0. Skips (77) without a
# display.
set -euo pipefail
program=$1
export KF_SEND_CLOSE=$2
if [[ -z "${DISPLAY:-}" ]]; then
    echo "seam smoke: no DISPLAY, skipped"
    exit 77
fi
source "$(dirname "$0")/../e2e/lib.sh"
export DBUS_SESSION_BUS_ADDRESS=disabled:
pid=
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; e2e_cleanup' EXIT

"$program" &
pid=$!
window=$(e2e_find_window "$pid" 10)

size=$(e2e_client_size "$window")
[[ "$size" == "200 100" ]] || e2e_fail "client size: expected 200 100, got $size"

if ! e2e_has_window_manager; then
    # No frame: the client area itself is centred on the screen.
    read -r rootWidth rootHeight < <(e2e_screen_size)
    expected="$(((rootWidth - 200) / 2)) $(((rootHeight - 100) / 2))"
    place=$(e2e_client_position "$window")
    [[ "$place" == "$expected" ]] || e2e_fail "client place: expected $expected, got $place"
fi

e2e_wait_for_pixel "$window" 5 5 3366CC 5000
# The button face: its grey face and its black frame.
e2e_wait_for_pixel "$window" 103 75 C0C0C0 1000
e2e_wait_for_pixel "$window" 100 55 000000 1000

e2e_click "$window" 30 80
e2e_wait_for_pixel "$window" 5 5 CC6633 5000

# A right click opens a second window, a dialog; closing it as a window
# manager would lets the program carry on (it then paints its third colour).
e2e_click "$window" 30 80 3
box=$(e2e_find_window_by_title kf_seam_smoke 5000)
e2e_send_close "$box"
e2e_wait_window_gone "$box" 5000
e2e_wait_for_pixel "$window" 5 5 33CC66 5000

# The second press of a quick pair is a double-click, and its release is no
# click of its own: the double-click colour stays.
timeout 10 xdotool mousemove --window "$window" 60 80 click --repeat 2 --delay 80 1 ||
    e2e_fail "xdotool could not double-click"
e2e_wait_for_pixel "$window" 5 5 9933CC 5000

e2e_send_close "$window"
status=0
e2e_wait_exit "$pid" 10 || status=$?
pid=
[[ "$status" == 0 ]] || e2e_fail "exit status after the close request: expected 0, got $status"
echo "seam smoke: passed"
