#!/usr/bin/env bash
# The window fits the screen it opens on. Under openbox on a 1024 x 600
# screen, asked for 2 (by --scale, and by "Xft.dpi: 192"), the game opens
# at 1.25, the largest step whose window fits: a client of 706 x 476, its
# frame wholly on the screen, the start screen green to every corner. Under
# icewm the size hints give the client's size as the minimum (icewm would
# otherwise shrink the window to a small screen), and on a 640 x 480 screen
# at --scale 1.5 the game opens at 1, 565 x 381, whole. (icewm still gives
# in to another program's request for another size, as the system the
# game was made for does; a maximum as well would take maximising away.) Runs on Xvfb displays of its own; skips (77) when a tool is
# missing.
#   fit_test.sh GAME SEND_CLOSE SHOT_PROBE
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e fit" kf_kill_games Xvfb xdotool xprop xrdb openbox icewm

# kf_frame WINDOW: prints "LEFT TOP RIGHT BOTTOM" of the frame's outer edges
# on the screen, from the client's place and the window manager's extents.
kf_frame() {
    local x y width height extents left right top bottom
    read -r x y < <(e2e_client_position "$1")
    read -r width height < <(e2e_client_size "$1")
    extents=$(timeout 10 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo "$((x - left)) $((y - top)) $((x + width + right)) $((y + height + bottom))"
}

# kf_expect_whole WHAT WINDOW SCREEN_W SCREEN_H: the frame lies on the
# screen, and the client shows the start screen to every corner.
kf_expect_whole() {
    local what=$1 window=$2 frame left top right bottom width height shot corner
    # The window manager places the frame after mapping: polled for.
    local deadline=$(($(e2e_now_ms) + 5000))
    while :; do
        frame=$(kf_frame "$window")
        read -r left top right bottom <<<"$frame"
        ((left >= 0 && top >= 0 && right <= $3 && bottom <= $4)) && break
        (($(e2e_now_ms) < deadline)) || e2e_fail "$what: the frame $frame reaches past the screen of $3 x $4"
        sleep 0.05
    done
    read -r width height < <(e2e_client_size "$window")
    e2e_wait_for_pixel "$window" $((width - 1)) $((height - 1)) 008000 5000
    shot=$(e2e_capture "$window" "$(tr ' ' '-' <<<"$what")")
    for corner in "0 0" "$((width - 1)) 0" "0 $((height - 1))" "$((width - 1)) $((height - 1))"; do
        kf_expect_pixel "$what: green corner" "$shot" $corner 008000
    done
    e2e_log "$what: client $width x $height, frame $frame"
}

# --- openbox, 1024 x 600, asked for 2 ---
e2e_start_xvfb 1024x600 -noreset
e2e_start_window_manager openbox
kf_launch pid --scale 2
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_client_size "--scale 2 on 1024 x 600" "$window" "706 476" >/dev/null
kf_expect_whole "--scale 2 on 1024 x 600" "$window" 1024 600
kf_close_and_expect_exit "$pid" "$window" "the fitted window"

echo "Xft.dpi: 192" | timeout 10 xrdb -merge || e2e_fail "xrdb could not set Xft.dpi"
kf_launch pid
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_client_size "Xft.dpi 192 on 1024 x 600" "$window" "706 476" >/dev/null
kf_expect_whole "Xft.dpi 192 on 1024 x 600" "$window" 1024 600
kf_close_and_expect_exit "$pid" "$window" "the fitted window at Xft.dpi 192"
e2e_stop_xvfb

# --- icewm: the size hints hold the size ---
for setup in "1280x1024 565 381" "640x480 565 381 --scale 1.5"; do
    read -r screen width height arguments <<<"$setup"
    e2e_start_xvfb "$screen"
    e2e_start_window_manager icewm
    # shellcheck disable=SC2086  # the arguments are words
    kf_launch pid $arguments
    window=$(e2e_find_window "$pid" 10)
    e2e_wait_for_client_size "icewm on $screen" "$window" "$width $height" >/dev/null
    hints=$(timeout 10 xprop -id "$window" WM_NORMAL_HINTS 2>/dev/null) || true
    [[ "$hints" == *"minimum size: $width by $height"* ]] ||
        e2e_fail "icewm on $screen: expected a minimum size of $width by $height in the hints, got: $hints"
    kf_expect_whole "icewm on ${screen}${arguments:+ $arguments}" "$window" ${screen/x/ }
    kf_close_and_expect_exit "$pid" "$window" "icewm on $screen"
    e2e_stop_xvfb
done
echo "e2e fit: passed"
