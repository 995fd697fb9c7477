#!/usr/bin/env bash
# The fixed border that still maximises, under openbox and under icewm: the
# frame offers maximise but no dragging of its edges; maximised (by wmctrl,
# then by the title-bar button) the green start screen, and in a round the
# photo, fill the larger client area while "Start" keeps its place;
# restoring gives 565 x 381 again. The taskbar entry is named by the
# application title. Runs on an Xvfb of its own for each window manager;
# skips (77) when Xvfb, a window manager, wmctrl or xdotool is missing.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e maximise" kf_kill_games Xvfb openbox icewm wmctrl xdotool

readonly START_BUTTON="202 240 161 49"
readonly COUNTER="504 0 57 49"

# kf_drag FROM_X FROM_Y TO_X TO_Y: a drag with the left button, on the screen.
kf_drag() {
    timeout 10 xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
        mousemove "$3" "$4" mouseup 1 || e2e_fail "xdotool could not drag from $1,$2"
}

# kf_expect_start_screen PPM WIDTH HEIGHT WHAT: green to every corner, the
# instructions in the top rows, the Start button's face at its place and
# no other grey.
kf_expect_start_screen() {
    local shot=$1 width=$2 height=$3 what=$4 corner
    for corner in "0 0" "$((width - 1)) 0" "0 $((height - 1))" "$((width - 1)) $((height - 1))"; do
        kf_expect_pixel "$what: green corner" "$shot" $corner 008000
    done
    kf_expect_at_least 300 "$what: black text pixels in the top rows" count "$shot" 000000 0 0 "$width" 50
    kf_expect_at_least 4000 "$what: grey face pixels of Start at $START_BUTTON" count "$shot" C0C0C0 $START_BUTTON
    kf_expect_at_most 0 "$what: grey face pixels outside Start" count "$shot" C0C0C0 0 0 "$width" "$height" $START_BUTTON
    kf_expect_pixel "$what: green left of Start" "$shot" 201 264 008000
    kf_expect_pixel "$what: green above Start" "$shot" 280 239 008000
    kf_expect_pixel "$what: green right of Start" "$shot" 363 264 008000
    kf_expect_pixel "$what: green below Start" "$shot" 280 289 008000
}

for wm in openbox icewm; do
    e2e_start_xvfb
    e2e_start_window_manager "$wm"
    kf_launch pid
    window=$(e2e_find_window "$pid" 10)
    e2e_wait_for_pixel "$window" 0 0 008000 15000

    actions=$(timeout 10 xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    [[ "$actions" == *_NET_WM_ACTION_MAXIMIZE_HORZ* && "$actions" == *_NET_WM_ACTION_MAXIMIZE_VERT* ]] ||
        e2e_fail "$wm: expected maximise among the allowed actions, got: $actions"
    for property in WM_ICON_NAME _NET_WM_ICON_NAME; do
        got=$(timeout 10 xprop -id "$window" "$property")
        [[ "$got" == *'= "kistenflitz"' ]] ||
            e2e_fail "$wm: $property: expected the application title \"kistenflitz\", got: $got"
    done

    # The edges and the corner stay where they are.
    read -r x y < <(e2e_client_position "$window")
    kf_drag $((x + 565)) $((y + 190)) $((x + 625)) $((y + 190))
    kf_drag $((x + 280)) $((y + 381)) $((x + 280)) $((y + 441))
    kf_drag $((x + 565)) $((y + 381)) $((x + 625)) $((y + 441))
    size=$(e2e_client_size "$window")
    [[ "$size" == "565 381" ]] || e2e_fail "$wm: client size after dragging the edges: expected 565 381, got $size"
    place="$x $y"

    timeout 10 wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || e2e_fail "wmctrl could not maximise"
    read -r width height < <(e2e_wait_for_client_size "$wm" "$window" "565 381" other)
    ((width >= 1200 && height >= 900)) || e2e_fail "$wm: maximised client size: expected about the screen, got $width $height"
    e2e_wait_for_pixel "$window" $((width - 1)) $((height - 1)) 008000 10000
    kf_expect_start_screen "$(e2e_capture "$window" "$wm-maximised")" "$width" "$height" "$wm, maximised"

    timeout 10 wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz || e2e_fail "wmctrl could not restore"
    e2e_wait_for_client_size "$wm" "$window" "565 381" >/dev/null
    got=$(e2e_client_position "$window")
    [[ "$got" == "$place" ]] || e2e_fail "$wm: client place after restoring: expected $place, got $got"
    e2e_wait_for_pixel "$window" 564 380 008000 10000
    kf_expect_start_screen "$(e2e_capture "$window" "$wm-restored")" 565 381 "$wm, restored"

    # The title bar's own button; then a round: the photo covers the whole
    # larger area (only the counter keeps its green ground).
    e2e_click_title_button "$window" maximise
    read -r width height < <(e2e_wait_for_client_size "$wm" "$window" "565 381" other)
    e2e_click_apart "$window" 280 264
    # The parcel may stand on the counter for its second; within the next
    # it has jumped on.
    deadline=$(($(e2e_now_ms) + 10000))
    while :; do
        shot=$(e2e_capture "$window" "$wm-round-maximised")
        left=$(e2e_probe count "$shot" 008000 0 0 "$width" "$height" $COUNTER)
        ground=$(e2e_probe count "$shot" 008000 $COUNTER)
        ((left < 200 && ground >= 1500)) && break
        (($(e2e_now_ms) < deadline)) ||
            e2e_fail "$wm: 10 s after Start: expected under 200 green pixels outside the counter and at least 1500 of its green ground, got $left and $ground ($(e2e_png "$shot"))"
        sleep 0.1
    done
    kf_expect_at_most 0 "$wm: grey face pixels of Start in the round" count "$shot" C0C0C0 $START_BUTTON

    kf_close_and_expect_exit "$pid" "$window" "the maximised round under $wm"
    e2e_stop_xvfb
done
echo "e2e maximise: passed"
