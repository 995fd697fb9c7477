#!/usr/bin/env bash
# Plays one round of the real game and saves the README's pictures of its
# four screens into docs/screenshots/: start, a round with trophies, the end
# of the round and the farewell; then a round on a desktop at 200 %. Builds first (default preset, or the build
# folder in KF_BUILD_DIR); uses a private Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build=${KF_BUILD_DIR:-}
if [[ -z "$build" ]]; then
    build=build/default
    [[ -f "$build/CMakeCache.txt" ]] || cmake --preset default
fi
cmake --build "$build" -j"$(nproc)" --target kistenflitz kf_shot_probe kf_send_close
export KF_GAME="$build/app/kistenflitz"
export KF_SHOT_PROBE="$build/tests/e2e/kf_shot_probe"
export KF_SEND_CLOSE="$build/tools/x11/kf_send_close"

source tests/e2e/lib.sh
source tests/e2e/game.sh
trap 'status=$?; kf_kill_games; e2e_keep_on_failure $status' EXIT
if [[ -z "${DISPLAY:-}" ]]; then
    e2e_start_xvfb
    echo "Using a private Xvfb display $DISPLAY"
fi
export DBUS_SESSION_BUS_ADDRESS=disabled:

output=docs/screenshots
mkdir -p "$output"
# Without metadata, so that pictures of the same screen compare equal.
save() { "$E2E_CONVERT" "$1" -strip "$output/$2.png" && echo "saved $output/$2.png"; }

kf_launch pid
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_pixel "$window" 0 0 008000 5000
save "$(e2e_capture "$window" start)" start

e2e_press_key "$window" Return
startedMs=$(e2e_now_ms)
candles=()
for catch in 1 2; do
    e2e_catch_target "$window" "catch$catch"
    read -r x y _ <<<"$E2E_CAUGHT_AREA"
    candles+=("$x $y 25 45")
done
# A moment when the target covers neither candle nor the counter.
deadline=$(($(e2e_now_ms) + 5000))
while :; do
    e2e_sleep_into_second 300
    round=$(e2e_capture "$window" round)
    box=$(e2e_target_box "$round")
    clear=1
    for area in "${candles[@]}" "$E2E_COUNTER_AREA"; do
        ! e2e_areas_overlap "$box" "$area" || clear=0
    done
    ((clear)) && break
    (($(e2e_now_ms) < deadline)) || break
done
save "$round" round

# Time-up comes thirty seconds after Enter; "Nochmal"'s face marks it.
deadline=$((startedMs + 35000))
while :; do
    over=$(e2e_capture "$window" end-of-round)
    (($(e2e_probe count "$over" C0C0C0 284 208 165 49) > 4000)) && break
    (($(e2e_now_ms) < deadline)) || e2e_fail "no end-of-round screen 35 s after Enter ($(e2e_png "$over"))"
    sleep 0.2
done
save "$over" end-of-round

e2e_click_apart "$window" 198 232
deadline=$(($(e2e_now_ms) + 3000))
while :; do
    farewell=$(e2e_capture "$window" farewell)
    (($(e2e_probe count "$farewell" 008000 86 40 393 217) > 40000)) && break
    (($(e2e_now_ms) < deadline)) || e2e_fail "no farewell within 3 s after \"Ende\" ($(e2e_png "$farewell"))"
    sleep 0.1
done
save "$farewell" farewell
kf_expect_exit "$pid" 0 10 "the farewell"

# On a desktop at 200 %: the same round in twice the device pixels.
kf_launch pid --scale 2
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_pixel "$window" 0 0 008000 5000
e2e_press_key "$window" Return
e2e_sleep_into_second 300
save "$(e2e_capture "$window" round-at-200)" round-at-200
kf_close_and_expect_exit "$pid" "$window" "the round at 200 %"
