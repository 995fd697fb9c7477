#!/usr/bin/env bash
# The game on a dense desktop, on an Xvfb of its own without a window
# manager: with the X resource "Xft.dpi: 192" (as a desktop at 200 % sets
# it), and alone with GDK_SCALE=2, the client is 1130 x 762, centred, and a
# click on Start at its doubled place starts the round; "--scale 1.5" gives
# 848 x 572, and "--ppi 120" the layout measure's size for 120 pixels per
# inch. Then under openbox at 2: maximised the start screen fills the larger
# client, restored it is 1130 x 762 again. Last, where weston is installed,
# native Wayland on an output of scale 2 (weston's X11 back end): the
# compositor enlarges the game's window, which it shows whole in 1130 x 762
# of the output's pixels, and a click on Start's doubled place starts the
# round. Skips (77) without Xvfb, xdotool, xrdb, openbox or wmctrl.
export KF_GAME=$1 KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
# The layout measure's size at 120 pixels per inch, as the game's headless
# test of the measure (Scale.PixelsPerInchAskedFor...) works it out.
readonly PPI_120_SIZE="716 483"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
weston_pid=
kf_cleanup() {
    kf_kill_games
    [[ -z "$weston_pid" ]] || kill "$weston_pid" 2>/dev/null || true
}
e2e_begin_own_display "e2e scale" kf_cleanup Xvfb xdotool xrdb openbox wmctrl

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
    e2e_wait_for_pixel "$window" 0 0 008000 15000
}

# The server keeps the resources after xrdb, its only client, has gone,
# since it does not reset.
e2e_start_xvfb 1280x1024
echo "Xft.dpi: 192" | timeout 10 xrdb -merge || e2e_fail "xrdb could not set Xft.dpi"
kf_expect_window "Xft.dpi 192" "1130 762"
shot=$(e2e_capture "$window" xft-192-start)
# Start at 202, 240, 161 x 49 logical: its face at twice that.
kf_expect_at_least 16000 "grey face pixels of Start at its doubled place" count "$shot" C0C0C0 404 480 322 98
kf_expect_at_most 0 "grey face pixels at Start's logical place only" count "$shot" C0C0C0 0 0 400 470
kf_expect_at_least 1200 "black text pixels in the doubled top rows" count "$shot" 000000 0 0 1130 100
e2e_click_apart "$window" 564 528
deadline=$(($(e2e_now_ms) + 10000))
while :; do
    shot=$(e2e_capture "$window" xft-192-round)
    (($(e2e_probe count "$shot" 008000 0 0 1130 762 1008 0 114 98) < 400)) && break
    (($(e2e_now_ms) < deadline)) || e2e_fail "Xft.dpi 192: the round did not start 10 s after a click on Start ($(e2e_png "$shot"))"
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

e2e_start_xvfb
e2e_start_window_manager openbox
kf_launch pid --scale 2
window=$(e2e_find_window "$pid" 10)
e2e_wait_for_client_size "openbox at 2" "$window" "1130 762" >/dev/null
e2e_wait_for_pixel "$window" 0 0 008000 15000
timeout 10 wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz || e2e_fail "wmctrl could not maximise"
read -r width height < <(e2e_wait_for_client_size "openbox at 2" "$window" "1130 762" other)
((width >= 1200 && height >= 900)) || e2e_fail "openbox at 2: maximised client size: expected about the screen, got $width $height"
e2e_wait_for_pixel "$window" $((width - 1)) $((height - 1)) 008000 10000
shot=$(e2e_capture "$window" openbox-2-maximised)
kf_expect_at_least 16000 "openbox at 2, maximised: Start's face keeps its doubled place" count "$shot" C0C0C0 404 480 322 98
timeout 10 wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz || e2e_fail "wmctrl could not restore"
e2e_wait_for_client_size "openbox at 2" "$window" "1130 762" >/dev/null
e2e_wait_for_pixel "$window" 1129 761 008000 10000
kf_close_and_expect_exit "$pid" "$window" "the restored window at 2 under openbox"
e2e_stop_xvfb

if command -v weston >/dev/null; then
    e2e_start_xvfb 2600x1700
    runtime="$E2E_TMP/runtime"
    mkdir -m 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=kf-scaled --width=1200 --height=800 \
        --scale=2 --no-config >"$E2E_TMP/weston.log" 2>&1 &
    weston_pid=$!
    deadline=$(($(e2e_now_ms) + 10000))
    until [[ -S "$runtime/kf-scaled" ]]; do
        kill -0 "$weston_pid" 2>/dev/null || e2e_fail "weston ended at once: $(tail -n 5 "$E2E_TMP/weston.log")"
        (($(e2e_now_ms) < deadline)) || e2e_fail "weston opened no socket within 10 s"
        sleep 0.1
    done
    output=$(timeout 10 xwininfo -root | awk '/Window id:/ {print $4}')
    env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=kf-scaled SDL_VIDEODRIVER=wayland \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$KF_GAME" </dev/null >"$E2E_TMP/wayland.log" 2>&1 &
    pid=$!
    KF_GAME_PIDS+=("$pid")
    # weston draws its output of 2400 x 1600 in software: slow to show on a loaded machine.
    deadline=$(($(e2e_now_ms) + 30000))
    while :; do
        shot=$(e2e_capture "$output" wayland-2-start)
        read -r left top width height _ < <(e2e_probe box "$shot" 008000 | sed 's/^none$/0 0 0 0/')
        ((width == 1130 && height == 762)) && break
        (($(e2e_now_ms) < deadline)) ||
            e2e_fail "Wayland at 2: expected a 1130 x 762 start screen, got $width x $height ($(e2e_png "$shot"); $(head -c 300 "$E2E_TMP/wayland.log"))"
        sleep 0.1
    done
    kf_expect_at_least 16000 "Wayland at 2: grey face pixels of Start at its doubled place" count "$shot" C0C0C0 \
        $((left + 404)) $((top + 480)) 322 98
    # weston lets a new window fade in: a click before it stands still may miss.
    for attempt in 1 2 3 4; do
        timeout 10 xdotool mousemove --window "$output" $((left + 564)) $((top + 528)) click 1 ||
            e2e_fail "xdotool could not click Start"
        deadline=$(($(e2e_now_ms) + 1500))
        while [[ "$(e2e_pixel_at "$output" "$left" $((top + 760)))" == 008000 ]] && (($(e2e_now_ms) < deadline)); do
            sleep 0.1
        done
        [[ "$(e2e_pixel_at "$output" "$left" $((top + 760)))" != 008000 ]] && break
        ((attempt < 4)) || e2e_fail "Wayland at 2: a click on Start's doubled place began no round"
        e2e_sleep_ms 700
    done
    kill "$pid" 2>/dev/null || true
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
    weston_pid=
    e2e_stop_xvfb
else
    e2e_log "no weston: the output scale of native Wayland is not tried"
fi
echo "e2e scale: passed"
