#!/usr/bin/env bash
# The real game with only eight file descriptors: the start screen is the
# very one a game without the limit paints, and the round paints its photo
# and its counter. Fonts are read into memory once and hold no descriptor.
# Skips (77) without a display.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin "e2e descriptors" kf_kill_games

readonly WHOLE="0 0 565 381"
readonly INSTRUCTIONS_AREA="0 0 565 235"
readonly START_AREA="202 240 161 49"

# kf_launch_limited VARIABLE: as kf_launch, with at most 8 descriptors.
kf_launch_limited() {
    local log="$E2E_TMP/game-${#KF_GAME_PIDS[@]}.log"
    (ulimit -n 8 && exec "$KF_GAME") </dev/null >"$log" 2>&1 &
    KF_GAME_PIDS+=($!)
    printf -v "$1" '%s' "$!"
}

kf_launch free
kf_launch_limited limited
freeWindow=$(e2e_find_window "$free" 10)
limitedWindow=$(e2e_find_window "$limited" 10)
# Side by side: without a window manager both would stand centred on each other.
timeout 10 xdotool windowmove --sync "$freeWindow" 0 0 || e2e_fail "could not move the window without a limit"
timeout 10 xdotool windowmove --sync "$limitedWindow" 640 0 || e2e_fail "could not move the limited window"
for window in "$freeWindow" "$limitedWindow"; do e2e_wait_for_pixel "$window" 0 0 008000 5000; done

# The start screen: the same pixels, text and button caption included.
deadline=$(($(e2e_now_ms) + 10000))
while :; do
    freeShot=$(e2e_capture "$freeWindow" start-free)
    limitedShot=$(e2e_capture "$limitedWindow" start-limited)
    differing=$(e2e_probe differ "$freeShot" "$limitedShot" $WHOLE)
    ((differing == 0)) && break
    (($(e2e_now_ms) < deadline)) ||
        e2e_fail "pixels of the start screen that differ with 8 descriptors: expected 0 within 10 s, got $differing ($(e2e_png "$limitedShot"))"
    sleep 0.1
done
kf_expect_at_least 2000 "dark pixels of the instructions" count "$freeShot" 000000 $INSTRUCTIONS_AREA

# The round: the photo covers the green, the counter shows its red "0"
# (the parcel may stand on the counter for its second; within the next it
# has jumped on).
e2e_press_key "$limitedWindow" Return
deadline=$(($(e2e_now_ms) + 10000))
while :; do
    round=$(e2e_capture "$limitedWindow" round-limited)
    green=$(e2e_probe count "$round" 008000 0 380 565 1)
    digit=$(e2e_probe red "$round" $E2E_COUNTER_AREA)
    ((green == 0 && digit >= 30)) && break
    (($(e2e_now_ms) < deadline)) ||
        e2e_fail "10 s after Enter with 8 descriptors: expected the photo (green left: $green) and the counter's red digit (at least 30 pixels, got $digit) ($(e2e_png "$round"))"
    sleep 0.1
done
kf_expect_at_most 0 "the start button left over the photo" count "$round" C0C0C0 $START_AREA

log=$(kf_log_of "$limited")
[[ ! -s "$log" ]] || e2e_fail "the game with 8 descriptors reported: $(head -c 300 "$log")"
kf_close_and_expect_exit "$limited" "$limitedWindow" "the game with 8 descriptors"
kf_close_and_expect_exit "$free" "$freeWindow" "the game without a limit"
echo "e2e descriptors: passed"
