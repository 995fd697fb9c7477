#!/usr/bin/env bash
# The game's window as it opens: caption, icon, client size and place, the
# start screen's pixels; a close request and SIGTERM on the start screen each
# end the program at once with 0. Skips (77) without a display.
export KF_GAME=$1
export KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin "e2e window" kf_kill_games

kf_launch pid
window=$(e2e_find_window "$pid" 10)

name=$(timeout 10 xdotool getwindowname "$window")
[[ "$name" == Kistenflitz ]] || e2e_fail "caption: expected Kistenflitz, got $name"
size=$(e2e_client_size "$window")
[[ "$size" == "565 381" ]] || e2e_fail "client size: expected 565 381, got $size"
icon=$(timeout 10 xprop -id "$window" _NET_WM_ICON | head -n 1)
[[ "$icon" == *"Icon (32 x 32)"* ]] || e2e_fail "window icon: expected a 32x32 _NET_WM_ICON, got: $icon"
e2e_expect_centred "$window" 565 381

# The first frame may not have been painted when the window appears.
e2e_wait_for_pixel "$window" 0 0 008000 15000
shot=$(e2e_capture "$window" start)
for corner in "0 0" "564 0" "0 380" "564 380"; do
    kf_expect_pixel "start screen corner" "$shot" $corner 008000
done
# The instructions' first line, black on green, and the Start button's face.
kf_expect_at_least 300 "black text pixels in the top rows" count "$shot" 000000 0 0 565 50
kf_expect_at_least 4000 "grey face pixels of the Start button" count "$shot" C0C0C0 202 240 161 49
kf_expect_at_least 30000 "green pixels beside the Start button" count "$shot" 008000 0 200 200 181

kf_close_and_expect_exit "$pid" "$window" "the start screen"

# SIGTERM, as a session's end sends it, is an ordinary end too.
kf_launch pid
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_pixel "$window" 0 0 008000 15000
kill -TERM "$pid"
kf_expect_exit "$pid" 0 10 "SIGTERM on the start screen"
echo "e2e window: passed"
