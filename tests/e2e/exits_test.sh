#!/usr/bin/env bash
# Every way out ends the game with 0, again and again, under a real window
# manager (openbox): the title-bar close button, wmctrl's close, a bare
# WM_DELETE_WINDOW, SIGHUP and SIGTERM on the start screen and in a round,
# and the three close commands on the end-of-round screen and in the
# farewell. No run may report an X error. Runs on an Xvfb of its own; skips
# (77) when Xvfb, openbox, wmctrl or xdotool is missing.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e exits" kf_kill_games Xvfb openbox wmctrl xdotool
# Room for the games that wait out a round beside the one in the middle.
e2e_start_xvfb 2560x1440
e2e_start_window_manager openbox

# Each pass ends a game once in every way on each of the two screens.
readonly PASSES=4
readonly WAYS=(button wmctrl send hup term)

# kf_end_by WAY PID WINDOW
kf_end_by() {
    case $1 in
        button) e2e_click_title_button "$3" close ;;
        wmctrl) timeout 10 wmctrl -i -c "$3" || e2e_fail "wmctrl could not close window $3" ;;
        send) e2e_send_close "$3" ;;
        hup) kill -HUP "$2" ;;
        term) kill -TERM "$2" ;;
    esac
}

# kf_expect_clean_exit PID WHAT [SECONDS]: exit status 0 within SECONDS
# (10 unless told), no X error said.
kf_expect_clean_exit() {
    local log
    kf_expect_exit "$1" 0 "${3:-10}" "$2"
    log=$(kf_log_of "$1")
    if grep -qi 'x error\|X IO' "$log"; then
        e2e_fail "$2: expected no X error, got: $(grep -i 'x error\|X IO' "$log" | head -n 3)"
    fi
}

# kf_wait_for_round WINDOW: the photo has covered the start screen's green.
kf_wait_for_round() {
    local deadline=$(($(e2e_now_ms) + 10000))
    while [[ "$(e2e_pixel_at "$1" 0 380)" == 008000 ]]; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "no round 10 s after clicking Start in window $1"
        sleep 0.05
    done
}

# Games that wait out a round in the corners while the others come and go:
# closed on the end-of-round screen and in the farewell.
parked=(end:button end:wmctrl end:send farewell:button farewell:wmctrl)
spots=("0 0" "1980 0" "0 1020" "1980 1020" "0 510")
declare -A parkedPid parkedWindow
for index in "${!parked[@]}"; do
    kf_launch "parkedPid[$index]"
    parkedWindow[$index]=$(e2e_find_window "${parkedPid[$index]}" 10)
    timeout 10 xdotool windowmove --sync "${parkedWindow[$index]}" ${spots[$index]} ||
        e2e_fail "could not move window ${parkedWindow[$index]} to ${spots[$index]}"
    e2e_wait_for_pixel "${parkedWindow[$index]}" 0 0 008000 15000
    e2e_press_key "${parkedWindow[$index]}" Return
    kf_wait_for_round "${parkedWindow[$index]}"
done
lastStartMs=$(e2e_now_ms)

run=0
for ((pass = 1; pass <= PASSES; ++pass)); do
    for screen in start round; do
        for way in "${WAYS[@]}"; do
            run=$((run + 1))
            kf_launch pid
            window=$(e2e_find_window "$pid" 10)
            e2e_wait_for_pixel "$window" 0 0 008000 15000
            if [[ $screen == round ]]; then
                e2e_click_apart "$window" 280 264
                kf_wait_for_round "$window"
            fi
            kf_end_by "$way" "$pid" "$window"
            kf_expect_clean_exit "$pid" "the $way way out on the $screen screen (run $run)"
        done
    done
done
e2e_log "$run games started and ended"

# The parked games' rounds are over thirty seconds after their Enter.
for index in "${!parked[@]}"; do
    screen=${parked[$index]%:*} way=${parked[$index]#*:}
    pid=${parkedPid[$index]} window=${parkedWindow[$index]}
    # The face of "Nochmal" marks the end of the round.
    e2e_wait_for_pixel "$window" 300 215 C0C0C0 $((lastStartMs + 33000 - $(e2e_now_ms)))
    if [[ $screen == farewell ]]; then
        e2e_click_apart "$window" 198 232
        # The greeting's green ground; the close timer ends it 5 s later.
        e2e_wait_for_pixel "$window" 90 45 008000 10000
    fi
    kf_end_by "$way" "$pid" "$window"
    what="the $way way out on the ${screen/end/end-of-round} screen"
    # In the farewell the close timer would end the game too, 5 s after
    # "Ende": only an exit well before that shows the close request did it.
    if [[ $screen == farewell ]]; then kf_expect_clean_exit "$pid" "$what" 3; else kf_expect_clean_exit "$pid" "$what"; fi
done
echo "e2e exits: passed"
