#!/usr/bin/env bash
# Under a real window manager (openbox): the window centred by its frame as
# openbox finally draws it; a "Start" held down by Space or by
# the mouse comes up without a click when another window takes the focus;
# a "Start" held by the mouse shows itself up while the pointer is off it
# (also outside the window) and down again when it returns, and clicks only
# on a release over it. Two games stand side by side, the second being "the
# other window". Runs on an Xvfb of its own; skips (77) when Xvfb, openbox
# or xdotool is missing.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e focus" kf_kill_games Xvfb openbox xdotool
# A display that another run's server takes with it as it goes leaves
# openbox nothing to open: such a start is tried again, twice at most.
for attempt in 1 2 3; do
    e2e_start_xvfb 1600x900
    timeout 5 xwininfo -root >/dev/null 2>&1 && break
    e2e_log "display $DISPLAY does not answer (attempt $attempt)"
    e2e_stop_xvfb
done
e2e_start_window_manager openbox

# Inside Start's black focus frame: white while it stands up, grey while sunken.
readonly EDGE_X=203 EDGE_Y=241 UP=FFFFFF DOWN=808080

kf_launch pid
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_pixel "$window" 0 0 008000 15000
# Centred by the frame as openbox finally draws it, bottom handle included.
read -r frameLeft frameRight frameTop frameBottom < <(timeout 10 xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
[[ -n "$frameBottom" ]] || e2e_fail "openbox states no frame extents for window $window"
read -r clientLeft clientTop < <(e2e_client_position "$window")
expected="$(((1600 - 565 - frameLeft - frameRight) / 2)) $(((900 - 381 - frameTop - frameBottom) / 2))"
got="$((clientLeft - frameLeft)) $((clientTop - frameTop))"
[[ "$got" == "$expected" ]] ||
    e2e_fail "the frame's place: expected $expected, got $got (frame $frameLeft $frameRight $frameTop $frameBottom)"
kf_launch otherPid
other=$(e2e_find_window "$otherPid" 10)
timeout 10 xdotool windowmove --sync "$window" 0 0 || e2e_fail "could not move window $window"
timeout 10 xdotool windowmove --sync "$other" 800 0 || e2e_fail "could not move window $other"
for w in "$window" "$other"; do e2e_wait_for_pixel "$w" 0 0 008000 5000; done

# kf_activate WINDOW: the window manager gives WINDOW the focus.
kf_activate() {
    timeout 10 xdotool windowactivate --sync "$1" || e2e_fail "could not activate window $1"
}

# kf_expect_no_round WHAT: half a second on, both games still show the start screen.
kf_expect_no_round() {
    e2e_sleep_ms 600
    local w
    for w in "$window" "$other"; do
        [[ "$(e2e_pixel_at "$w" 0 380)" == 008000 ]] || e2e_fail "$1: a round started in window $w"
    done
}

# kf_pointer X Y [BUTTON_ACTION]: the pointer to client (X, Y) of the game,
# then mousedown or mouseup if asked.
kf_pointer() {
    read -r left top < <(e2e_client_position "$window")
    timeout 10 xdotool mousemove $((left + $1)) $((top + $2)) ${3:+$3 1} || e2e_fail "xdotool: pointer to $1,$2 ${3:-}"
}

# Space held on Start, then a click on the other game.
kf_activate "$window"
timeout 10 xdotool keydown space || e2e_fail "xdotool keydown space"
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $DOWN 10000
e2e_click "$other" 20 20
timeout 10 xdotool keyup space || e2e_fail "xdotool keyup space"
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $UP 10000
kf_expect_no_round "Space held while the focus went"

# Start held by the mouse, then the other game is activated.
kf_activate "$window"
kf_pointer 280 264 mousedown
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $DOWN 10000
kf_activate "$other"
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $UP 10000
kf_pointer 280 264 mouseup
kf_expect_no_round "Start held by the mouse while the focus went"

# Dragged off (beside it, then out of the window), back on, off, let go.
kf_activate "$window"
e2e_sleep_ms 600  # not a double-click with the last press
kf_pointer 280 264 mousedown
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $DOWN 10000
kf_pointer 280 320
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $UP 10000
kf_pointer 300 -40
kf_pointer 280 265
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $DOWN 10000
kf_pointer 400 264
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $UP 10000
kf_pointer 400 264 mouseup
kf_expect_no_round "Start dragged off and let go beside it"

# Dragged off and back, let go over it: the click.
e2e_sleep_ms 600
kf_pointer 280 264 mousedown
kf_pointer 280 330
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $UP 10000
kf_pointer 285 268
e2e_wait_for_pixel "$window" $EDGE_X $EDGE_Y $DOWN 10000
kf_pointer 285 268 mouseup
deadline=$(($(e2e_now_ms) + 10000))
while [[ "$(e2e_pixel_at "$window" 0 380)" == 008000 ]]; do
    (($(e2e_now_ms) < deadline)) || e2e_fail "Start dragged off and back: no round 10 s after the release"
    sleep 0.05
done

for p in "$pid" "$otherPid"; do
    kill -TERM "$p"
    kf_expect_exit "$p" 0 10 "SIGTERM"
done
echo "e2e focus: passed"
