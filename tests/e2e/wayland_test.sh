#!/usr/bin/env bash
# The game on native Wayland: a nested compositor (weston on its X11 back
# end, in an Xvfb of its own) runs it with SDL's Wayland driver and no X
# display for the game at all. First 20 starts with the pointer away from
# the window (outside weston's output): each shows its start screen (the
# compositor takes the frame only once the decoration has settled, so the
# game sends it again then). Then the start screen shows, Start begins the
# round, "fertig!" comes, "Ende" shows the farewell, and the close timer
# ends the program by itself with 0 (with Debian's libdecor plugin drawing
# the title bar, which holds on to fontconfig until the very end). Skips
# (77) when Xvfb, weston or xdotool is missing.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
readonly STARTS=${4:-20}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"

# kf_stop_weston: for the EXIT trap, before the display goes.
kf_stop_weston() {
    kf_kill_games
    e2e_stop_weston
}
e2e_begin_own_display "e2e wayland" kf_stop_weston Xvfb weston xdotool
# The screen is larger than weston's output, so that the pointer can stand
# outside it: weston follows the pointer only from its entering the output.
e2e_start_xvfb 1100x800
socket=kf-wayland
e2e_start_weston "$socket" --width=1024 --height=768
output=$E2E_WESTON_OUTPUT
timeout 10 xdotool mousemove 1090 790 || e2e_fail "xdotool could not move the pointer away"

log="$E2E_TMP/game.log"

# kf_wait_for_start_screen: prints where the game's client area stands in
# weston's output ("X Y"), found as the green of the start screen.
kf_wait_for_start_screen() {
    local deadline=$(($(e2e_now_ms) + 20000)) shot box
    while :; do
        shot=$(e2e_capture "$output" start)
        box=$(e2e_probe box "$shot" 008000)
        if [[ "$box" != none ]]; then
            read -r x y w h _ <<<"$box"
            ((w >= 500 && h >= 200)) && { echo "$x $y"; return 0; }
        fi
        kill -0 "$pid" 2>/dev/null || e2e_fail "the game ended before its window showed: $(head -c 400 "$log")"
        (($(e2e_now_ms) < deadline)) || e2e_fail "no start screen in weston's output within 20 s ($(e2e_png "$shot"))"
        sleep 0.1
    done
}

for ((start = 1; start <= STARTS; start++)); do
    e2e_launch_on_weston "$socket" pid "$log"
    KF_GAME_PIDS+=("$pid")
    kf_wait_for_start_screen >/dev/null
    kill -TERM "$pid"
    kf_expect_exit "$pid" 0 10 "SIGTERM to start $start on Wayland"
    # The next one shows only once this one's window has left the output.
    deadline=$(($(e2e_now_ms) + 10000))
    while [[ "$(e2e_probe box "$(e2e_capture "$output" gone)" 008000)" != none ]]; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "start $start: its window stayed on the output after its end"
        sleep 0.1
    done
done
e2e_log "$STARTS starts with the pointer away, each with its start screen shown"

e2e_launch_on_weston "$socket" pid "$log"
KF_GAME_PIDS+=("$pid")
read -r left top < <(kf_wait_for_start_screen)
e2e_log "the client area stands at $left, $top of weston's output"

# kf_pixel X Y: the client pixel (X, Y) as RRGGBB.
kf_pixel() { e2e_pixel_at "$output" $((left + $1)) $((top + $2)); }
# kf_wait_until X Y RRGGBB TIMEOUT_MS WHAT
kf_wait_until() {
    local deadline=$(($(e2e_now_ms) + $4))
    until [[ "$(kf_pixel "$1" "$2")" == "$3" ]]; do
        kill -0 "$pid" 2>/dev/null || e2e_fail "$5: the game ended: $(head -c 400 "$log")"
        (($(e2e_now_ms) < deadline)) || e2e_fail "$5: expected #$3 at ($1,$2), got #$(kf_pixel "$1" "$2")"
        sleep 0.1
    done
}

# weston lets a new window fade in: a click before it stands still may miss.
# The pointer enters the output first, so that weston follows it.
timeout 10 xdotool mousemove 10 700 || e2e_fail "xdotool could not move the pointer into the output"
for attempt in 1 2 3 4; do
    timeout 10 xdotool mousemove --window "$output" $((left + 282)) $((top + 264)) click 1 ||
        e2e_fail "xdotool could not click Start"
    deadline=$(($(e2e_now_ms) + 1500))
    while [[ "$(kf_pixel 0 380)" == 008000 ]] && (($(e2e_now_ms) < deadline)); do sleep 0.1; done
    [[ "$(kf_pixel 0 380)" != 008000 ]] && break
    ((attempt < 4)) || e2e_fail "Start began no round: the start screen's green is still there"
    e2e_sleep_ms 700  # apart from the last click, no double-click
done
# The face of "Nochmal" marks the end of the round.
kf_wait_until 300 215 C0C0C0 34000 "the end of the round"
timeout 10 xdotool mousemove --window "$output" $((left + 198)) $((top + 232)) click 1 ||
    e2e_fail "xdotool could not click Ende"
# The greeting's green ground, then the close timer's end.
kf_wait_until 90 45 008000 3000 "the farewell"
kf_expect_exit "$pid" 0 8 "the farewell's close timer on Wayland"
if grep -qi 'assert\|abort' "$log"; then e2e_fail "the game's end on Wayland: $(head -c 400 "$log")"; fi
echo "e2e wayland: passed"
