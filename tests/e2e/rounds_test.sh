#!/usr/bin/env bash
# Rounds of the real game, in four windows side by side so that one wait of
# thirty seconds serves every screen after it: Enter starts, a caught target
# counts and leaves a candle, time-up stands everything still with "fertig!",
# "Nochmal" resets the count, "Ende" greets and closes itself after five
# seconds; a close request ends the game at once in a round, on the
# end-of-round screen and in the farewell. Skips (77) without a display.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin "e2e rounds" kf_kill_games

readonly FERTIG_AREA="208 40 145 49"
readonly ENDE_AREA="116 208 165 49"
readonly NOCHMAL_AREA="284 208 165 49"
readonly GREETING_AREA="86 40 393 217"
readonly WHOLE="0 0 565 381"

# kf_expect_view WHAT PPM BOX WIDTH HEIGHT: the target's backdrop has the
# view's size, unless the window's right or bottom edge cuts it.
kf_expect_view() {
    local x y w h
    read -r x y w h _ <<<"$3"
    if ((x + w < 565 && y + h < 381)); then
        [[ "$w $h" == "$4 $5" ]] || e2e_fail "$1: expected a ${4}x$5 backdrop, got ${w}x$h at $x,$y ($(e2e_png "$2"))"
    fi
}

# kf_visible_pixels AREA: how many of its pixels lie inside the window.
kf_visible_pixels() {
    kf_overlap_pixels "$1" "$WHOLE"
}

# kf_overlap_pixels AREA AREA: how many pixels the two share.
kf_overlap_pixels() {
    local ax ay aw ah bx by bw bh width height
    read -r ax ay aw ah _ <<<"$1"
    read -r bx by bw bh _ <<<"$2"
    width=$(( (ax + aw < bx + bw ? ax + aw : bx + bw) - (ax > bx ? ax : bx) ))
    height=$(( (ay + ah < by + bh ? ay + ah : by + bh) - (ay > by ? ay : by) ))
    ((width > 0 && height > 0)) && echo $((width * height)) || echo 0
}

# kf_wait_for_greeting WINDOW NAME: polls until the farewell's green label
# shows; prints the shot's PPM.
kf_wait_for_greeting() {
    local deadline=$(($(e2e_now_ms) + 10000)) shot
    while :; do
        shot=$(e2e_capture "$1" "$2")
        (($(e2e_probe count "$shot" 008000 $GREETING_AREA) > 40000)) && break
        (($(e2e_now_ms) < deadline)) || e2e_fail "no green greeting within 10 s after \"Ende\" ($(e2e_png "$shot"))"
        sleep 0.1
    done
    echo "$shot"
}

# Four games: the player (catches, then another round), one closed on the
# end-of-round screen, one left to close itself after the farewell, one
# closed in the farewell. Without a window manager the windows would all
# stand centred on each other, so each gets a corner of its own.
games=(player idle farewell leaver)
declare -A pid window startedMs
corner=("0 0" "640 0" "0 520" "640 520")
for index in "${!games[@]}"; do
    game=${games[$index]}
    kf_launch "pid[$game]"
    window[$game]=$(e2e_find_window "${pid[$game]}" 10)
    timeout 10 xdotool windowmove --sync "${window[$game]}" ${corner[$index]} ||
        e2e_fail "could not move the $game window to ${corner[$index]}"
done
for game in "${games[@]}"; do
    e2e_wait_for_pixel "${window[$game]}" 0 0 008000 15000
    e2e_press_key "${window[$game]}" Return
    startedMs[$game]=$(e2e_now_ms)
done

# Enter pressed the focused "Start": the photo covers the green, the counter
# shows "0" on green in the top right corner.
w=${window[player]}
deadline=$(($(e2e_now_ms) + 10000))
while :; do
    first=$(e2e_capture "$w" round-start)
    firstBox=$(e2e_target_box "$first")
    if ! e2e_areas_overlap "$firstBox" "$E2E_COUNTER_AREA" && (($(e2e_probe count "$first" 008000 0 380 565 1) == 0)); then
        break
    fi
    (($(e2e_now_ms) < deadline)) || e2e_fail "no round screen with a free counter within 10 s after Enter ($(e2e_png "$first"))"
    sleep 0.1
done
for corner in "0 0" "0 380" "564 380"; do
    read -r x y <<<"$corner"
    kf_expect_at_most 0 "green #008000 at the round's corner ($x,$y)" count "$first" 008000 "$x" "$y" 1 1
done
kf_expect_at_least 1500 "the counter's green ground" count "$first" 008000 $E2E_COUNTER_AREA
kf_expect_at_least 30 "the counter's red digit" red "$first" $E2E_COUNTER_AREA
kf_expect_view "first target" "$first" "$firstBox" 50 37

# A hit: the counter changes, a candle stands where the target stood, and
# it stays there when the target has jumped on.
e2e_catch_target "$w" catch1
read -r caughtX caughtY _ _ <<<"$E2E_CAUGHT_AREA"
candle="$caughtX $caughtY 25 45"
kf_expect_at_least 30 "the counter's red digit after the hit" red "$E2E_HIT_SHOT" $E2E_COUNTER_AREA
deadline=$(($(e2e_now_ms) + 10000))
while :; do
    hit=$(e2e_capture "$w" candle)
    hitBox=$(e2e_target_box "$hit")
    e2e_areas_overlap "$hitBox" "$candle" || break
    (($(e2e_now_ms) < deadline)) || e2e_fail "the next target kept covering the candle at $candle ($(e2e_png "$hit"))"
    sleep 0.2
done
kf_expect_view "target shown after the hit" "$hit" "$hitBox" 70 52
# Part of the candle's place may lie beyond the window's edge, and part of
# the photo there was hidden by the first target.
comparable=$(($(kf_visible_pixels "$candle") - $(kf_overlap_pixels "$candle" "$firstBox")))
kf_expect_at_most 20 "target backdrop left at the candle's place $candle" count "$hit" "$E2E_TARGET_COLOUR" $candle
# Where the round's first shot showed the photo (its target excluded).
kf_expect_at_least $((comparable / 3)) "pixels changed from the photo at the candle's place $candle" \
    differ "$first" "$hit" $candle $firstBox
e2e_sleep_into_next_second 300
later=$(e2e_capture "$w" candle-later)
laterBox=$(e2e_target_box "$later")
kf_expect_at_most 0 "changes at the candle's place $candle one second later" differ "$hit" "$later" $candle $laterBox

# Time-up, thirty seconds after Enter: "fertig!" in red, the two buttons,
# and nothing moves any more. The counter keeps the round's count.
roundShot=$hit
roundBox=$hitBox
redBefore=$(e2e_probe red "$roundShot" $FERTIG_AREA $roundBox)
e2e_sleep_ms $((startedMs[player] + 29000 - $(e2e_now_ms)))
deadline=$((startedMs[player] + 33000))
while :; do
    over=$(e2e_capture "$w" time-up)
    overBox=$(e2e_target_box "$over")
    (($(e2e_probe count "$over" C0C0C0 $NOCHMAL_AREA) > 4000)) && break
    (($(e2e_now_ms) < deadline)) || e2e_fail "no end-of-round buttons 310 s after Enter ($(e2e_png "$over"))"
    sleep 0.1
done
elapsed=$(($(e2e_now_ms) - startedMs[player]))
((elapsed >= 29500)) || e2e_fail "round ended early: expected 30000 ms after Enter, got $elapsed ms"
# The parcel stands where it last jumped, above the text, and now and then
# covers much of it: what it leaves free is held to its share of the
# text's pixels, and half of that, for strokes are not spread evenly.
fertigFree=$(awk -v a="$FERTIG_AREA" -v b="$overBox" 'BEGIN {
    split(a, f, " "); split(b, p, " ")
    w = (f[1] + f[3] < p[1] + p[3] ? f[1] + f[3] : p[1] + p[3]) - (f[1] > p[1] ? f[1] : p[1])
    h = (f[2] + f[4] < p[2] + p[4] ? f[2] + f[4] : p[2] + p[4]) - (f[2] > p[2] ? f[2] : p[2])
    covered = (w > 0 && h > 0) ? w * h : 0
    printf "%d", 100 * (f[3] * f[4] - covered) / (f[3] * f[4]) }')
fertigRed=150
((fertigFree == 100)) || fertigRed=$((150 * fertigFree / 200))
kf_expect_at_least $((redBefore + fertigRed)) "red \"fertig!\" pixels in $FERTIG_AREA ($fertigFree % of it free of the parcel)" red "$over" $FERTIG_AREA $overBox
kf_expect_at_least 4000 "grey face of \"Ende\"" count "$over" C0C0C0 $ENDE_AREA
kf_expect_at_least 4000 "grey face of \"Nochmal\"" count "$over" C0C0C0 $NOCHMAL_AREA
sleep 1.2
still=$(e2e_capture "$w" time-up-later)
kf_expect_at_most 0 "pixels changed on the end-of-round screen within 1.2 s" differ "$over" "$still" $WHOLE
if ! e2e_areas_overlap "$overBox" "$E2E_COUNTER_AREA"; then
    kf_expect_at_most 0 "counter changes between the hit and time-up" differ "$roundShot" "$over" $E2E_COUNTER_AREA
fi

# "Ende": the greeting on green over the photo, the three parcels at their
# places, and the program closes itself five seconds later with 0.
f=${window[farewell]}
e2e_click_apart "$f" 198 232
endeMs=$(e2e_now_ms)
greeting=$(kf_wait_for_greeting "$f" farewell)
kf_expect_at_least 1500 "red greeting pixels in $GREETING_AREA" red "$greeting" $GREETING_AREA
for parcel in "268 296 50 37" "184 312 70 52" "328 320 60 45"; do
    got=$(e2e_probe box "$greeting" "$E2E_TARGET_COLOUR" $parcel)
    [[ "${got% *}" == "$parcel" ]] || e2e_fail "parcel backdrop: expected at $parcel, got ${got% *} ($(e2e_png "$greeting"))"
done
# Not before the close timer's 5 s; a loaded machine may take a while longer.
kf_expect_exit "${pid[farewell]}" 0 15 "the farewell"
elapsed=$(($(e2e_now_ms) - endeMs))
((elapsed >= 4000 && elapsed <= 12000)) ||
    e2e_fail "end after \"Ende\": expected about 5000 ms (4000..12000), got $elapsed ms"

# A close request ends the game at once in the farewell...
l=${window[leaver]}
e2e_click_apart "$l" 198 232
kf_wait_for_greeting "$l" leaver >/dev/null
kf_close_and_expect_exit "${pid[leaver]}" "$l" "the farewell" 3
# ...and on the end-of-round screen.
kf_close_and_expect_exit "${pid[idle]}" "${window[idle]}" "the end-of-round screen"

# "Nochmal": the buttons and "fertig!" go, the counter shows "0" again as
# right after Start, and the targets move again.
e2e_click_apart "$w" 366 232
deadline=$(($(e2e_now_ms) + 10000))
while :; do
    again=$(e2e_capture "$w" again)
    againBox=$(e2e_target_box "$again")
    if (($(e2e_probe count "$again" C0C0C0 $NOCHMAL_AREA) < 100)) &&
        ! e2e_areas_overlap "$againBox" "$E2E_COUNTER_AREA"; then
        break
    fi
    (($(e2e_now_ms) < deadline)) || e2e_fail "no new round within 10 s after \"Nochmal\" ($(e2e_png "$again"))"
    sleep 0.1
done
kf_expect_at_most 0 "counter pixels differing from the first round's \"0\"" differ "$first" "$again" $E2E_COUNTER_AREA
kf_expect_at_most $((redBefore + 20)) "red \"fertig!\" pixels left in $FERTIG_AREA" red "$again" $FERTIG_AREA $againBox
kf_expect_at_most 100 "grey face of \"Ende\" left" count "$again" C0C0C0 $ENDE_AREA
e2e_sleep_into_next_second 300
moved=$(e2e_capture "$w" again-later)
[[ "$(e2e_target_box "$moved")" != "$againBox" ]] ||
    e2e_fail "target still at ${againBox% *} a second into the new round ($(e2e_png "$moved"))"
# ...and a close request ends it at once in a round.
kf_close_and_expect_exit "${pid[player]}" "$w" "a round"
echo "e2e rounds: passed"
