#!/usr/bin/env bash
# The game on a dense desktop, on an Xvfb of its own without a window
# manager: with the X resource "Xft.dpi: 192" (as a desktop at 200 % sets
# it), and alone with GDK_SCALE=2, the client is 1130 x 762, centred, and a
# click on Start at its doubled place starts the round; "--scale 1.5" gives
# 848 x 572, and "--ppi 120" the layout measure's size for 120 pixels per
# inch. Then under openbox at 2: maximised the start screen fills the larger
# client, restored it is 1130 x 762 again. Skips (77) without Xvfb, xdotool,
# xrdb, openbox or wmctrl.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
# The layout measure's size at 120 pixels per inch, as the game's headless
# test of the measure (Scale.PixelsPerInchAskedFor...) works it out.
readonly PPI_120_SIZE="716 483"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e scale" kf_kill_games Xvfb xdotool xrdb openbox wmctrl

# kf_expect_window WHAT "W H" [ARG...]: the game started with ARGs opens a
# client of W x H, centred on the screen; sets pid and window.
kf_expect_window() {
    local what=$1 expected=$2 size
    shift 2
    kf_launch pid "$@"
    window=$(e2e_find_window "$pid" 10)
    size=$(e2e_client_size "$window")
    [[ "$size" == "$expected" ]] || e2e_fail "$what: client size: expected $expected, got $size"
    e2e_expect_centred "$window" $size
    e2e_wait_for_pixel "$window" 0 0 008000 5000
}

# Without -noreset the server forgets the resources as soon as xrdb, its
# only client, disconnects.
e2e_start_xvfb 1280x1024 -noreset
echo "Xft.dpi: 192" | timeout 10 xrdb -merge || e2e_fail "xrdb could not set Xft.dpi"
kf_expect_window "Xft.dpi 192" "1130 762"
shot=$(e2e_capture "$window" xft-192-start)
# Start at 202, 240, 161 x 49 logical: its face at twice that.
kf_expect_at_least 16000 "grey face pixels of Start at its doubled place" count "$shot" C0C0C0 404 480 322 98
kf_expect_at_most 0 "grey face pixels at Start's logical place only" count "$shot" C0C0C0 0 0 400 470
kf_expect_at_least 1200 "black text pixels in the doubled top rows" count "$shot" 000000 0 0 1130 100
e2e_click_apart "$window" 564 528
deadline=$(($(e2e_now_ms) + 3000))
while :; do
    shot=$(e2e_capture "$window" xft-192-round)
    (($(e2e_probe count "$shot" 008000 0 0 1130 762 1008 0 114 98) < 400)) && break
    (($(e2e_now_ms) < deadline)) || e2e_fail "Xft.dpi 192: the round did not start 3 s after a click on Start ($(e2e_png "$shot"))"
    sleep 0.1
done
kf_expect_at_most 0 "Xft.dpi 192: grey face pixels of Start in the round" count "$shot" C0C0C0 404 480 322 98
kf_close_and_expect_exit "$pid" "$window" "the round at Xft.dpi 192"
timeout 10 xrdb -remove || e2e_fail "xrdb could not remove the resources"

GDK_SCALE=2 kf_expect_window "GDK_SCALE=2" "1130 762"
kf_close_and_expect_exit "$pid" "$window" "the start screen at GDK_SCALE=2"

# The command line wins over the desktop.
GDK_SCALE=2 kf_expect_window "--scale 1.5" "848 572" --scale 1.5
shot=$(e2e_capture "$window" scale-1.5-start)
# Start at 303, 360 .. 545, 434 in device pixels; 2-pixel lines.
kf_expect_at_least 12000 "grey face pixels of Start at 1.5 times its place" count "$shot" C0C0C0 303 360 242 74
kf_close_and_expect_exit "$pid" "$window" "the start screen at --scale 1.5"

kf_expect_window "--ppi 120" "$PPI_120_SIZE" --ppi 120
kf_close_and_expect_exit "$pid" "$window" "the start screen at --ppi 120"

e2e_stop_xvfb

# kf_wait_for_size WINDOW WHAT [NOT]: polls until the client size is WHAT
# ("W H"), or with NOT until it is anything else; prints the size.
kf_wait_for_size() {
    local deadline=$(($(e2e_now_ms) + 3000)) size
    while :; do
        size=$(e2e_client_size "$1")
        if [[ -z "${3:-}" && "$size" == "$2" ]] || [[ -n "${3:-}" && "$size" != "$2" ]]; then
            echo "$size"
            return 0
        fi
        (($(e2e_now_ms) < deadline)) || e2e_fail "openbox at 2: client size: expected ${3:+other than }$2, got $size"
        sleep 0.05
    done
}

e2e_start_xvfb
e2e_start_window_manager openbox
kf_launch pid --scale 2
window=$(e2e_find_window "$pid" 10)
kf_wait_for_size "$window" "1130 762" >/dev/null
e2e_wait_for_pixel "$window" 0 0 008000 5000
timeout 10 wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || e2e_fail "wmctrl could not maximise"
read -r width height < <(kf_wait_for_size "$window" "1130 762" other)
((width >= 1200 && height >= 900)) || e2e_fail "openbox at 2: maximised client size: expected about the screen, got $width $height"
e2e_wait_for_pixel "$window" $((width - 1)) $((height - 1)) 008000 3000
shot=$(e2e_capture "$window" openbox-2-maximised)
kf_expect_at_least 16000 "openbox at 2, maximised: Start's face keeps its doubled place" count "$shot" C0C0C0 404 480 322 98
timeout 10 wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz || e2e_fail "wmctrl could not restore"
kf_wait_for_size "$window" "1130 762" >/dev/null
e2e_wait_for_pixel "$window" 1129 761 008000 3000
kf_close_and_expect_exit "$pid" "$window" "the restored window at 2 under openbox"
e2e_stop_xvfb
echo "e2e scale: passed"
