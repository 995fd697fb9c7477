# Shell helpers for the end-to-end tests: drive a real window on an X display
# with xdotool and judge it from screenshots. Source it; every wait here is
# bounded, so a hang fails the test instead of blocking the run.
# Needs: xdotool, xwininfo, xprop, import and /usr/bin/convert (ImageMagick).
# Tests that move the pointer share one display: give their ctest entries
# RESOURCE_LOCK x11_display so that ctest -j runs them one at a time.

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# The stand-in `convert` early on some PATHs is not ImageMagick.
E2E_CONVERT=${E2E_CONVERT:-/usr/bin/convert}
E2E_TMP=${E2E_TMP:-$(mktemp -d "${TMPDIR:-/tmp}/kf-e2e.XXXXXX")}

e2e_log() { echo "e2e: $*" >&2; }

# e2e_begin NAME [CLEANUP]: how every test on the display starts: strict
# mode, a skip (77) when there is no display, no session bus for SDL to
# start per window, and an EXIT trap that runs CLEANUP (a command, such as
# kf_kill_games), kills the program in E2E_PID if it still runs, and keeps
# the screenshots of a failed run.
E2E_PID=
e2e_begin() {
    set -euo pipefail
    [[ -n "${DISPLAY:-}" ]] || e2e_skip "$1: no DISPLAY, skipped"
    e2e_prepare "${2:-}"
}

# e2e_begin_own_display NAME CLEANUP TOOL...: the same for a test that starts
# displays of its own, and so skips (77) when one of the tools is missing.
e2e_begin_own_display() {
    set -euo pipefail
    local name=$1 cleanup=$2 tool
    shift 2
    for tool in "$@"; do
        command -v "$tool" >/dev/null || e2e_skip "$name: $tool is not installed, skipped"
    done
    unset WAYLAND_DISPLAY
    e2e_prepare "$cleanup"
}

e2e_skip() {
    echo "$1"
    e2e_cleanup
    exit 77
}

e2e_prepare() {
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    E2E_CLEANUP=$1
    trap 'e2e_end $?' EXIT
    e2e_private_font_cache
}

# The machine's font configuration with a cache of the test's own. A game
# started under a resource limit may fail to read the machine's caches; its
# fontconfig then rescans the font folders, fails there too and, running as
# root, writes empty caches for everyone, so that "sans-serif" turns into
# whatever font is left. Here such a run can spoil only its own test's cache.
e2e_private_font_cache() {
    [[ -f /etc/fonts/fonts.conf ]] || return 0
    mkdir -p "$E2E_TMP/fontconfig"
    sed -E 's|<cachedir[^>]*>[^<]*</cachedir>||g; s|</fontconfig>|<cachedir>'"$E2E_TMP/fontconfig"'</cachedir></fontconfig>|' \
        /etc/fonts/fonts.conf >"$E2E_TMP/fonts.conf"
    export FONTCONFIG_FILE="$E2E_TMP/fonts.conf"
    fc-cache >/dev/null 2>&1 || e2e_fail "fc-cache could not fill the test's own font cache"
}

e2e_end() {
    local status=$1
    if [[ -n "$E2E_CLEANUP" ]]; then $E2E_CLEANUP; fi
    kill_children "$E2E_PID"
    e2e_keep_on_failure "$status"
}
e2e_fail() {
    echo "e2e: FAIL: $*" >&2
    exit 1
}

# Every X tool runs under `timeout`: given a bad window id, xwininfo falls
# back to asking for a click and would wait for ever.

# Milliseconds on the wall clock, for bounded polling.
e2e_now_ms() { date +%s%3N; }

# e2e_start_xvfb [WIDTHxHEIGHT [OPTION...]]: a private Xvfb (1280x1024 unless
# told, with the further options of the server given) through
# tests/support/xvfb.sh; exports DISPLAY. The caller stops it, e.g. with
# e2e_stop_xvfb in a trap.
e2e_start_xvfb() { xvfb_start "$E2E_TMP" "${1:-1280x1024}" "${@:2}"; }

# e2e_start_resetting_xvfb [WIDTHxHEIGHT [OPTION...]]: the same, with a server
# that resets when its last client leaves (see xvfb_start_resetting).
e2e_start_resetting_xvfb() { xvfb_start_resetting "$E2E_TMP" "${1:-1280x1024}" "${@:2}"; }

e2e_stop_xvfb() {
    e2e_stop_window_manager
    xvfb_stop
}

# e2e_start_weston SOCKET [OPTION...]: a nested Wayland compositor, weston on
# its X11 back end in the display of DISPLAY, with its runtime folder in
# E2E_WESTON_RUNTIME and its socket SOCKET; the further options are
# weston's (--width, --height, --scale). It never locks its output for
# idleness (by default it would after 300 s). Sets E2E_WESTON_PID and
# E2E_WESTON_OUTPUT, the X window that shows the output; waits for the
# socket with a bound. The caller stops it (e2e_stop_weston) in its trap.
E2E_WESTON_PID=
e2e_start_weston() {
    local socket=$1
    E2E_WESTON_RUNTIME="$E2E_TMP/runtime-$socket"
    mkdir -p -m 700 "$E2E_WESTON_RUNTIME"
    XDG_RUNTIME_DIR=$E2E_WESTON_RUNTIME weston --backend=x11-backend.so --socket="$socket" --idle-time=0 \
        --no-config "${@:2}" >"$E2E_TMP/weston-$socket.log" 2>&1 &
    E2E_WESTON_PID=$!
    local deadline=$(($(e2e_now_ms) + 20000))
    until [[ -S "$E2E_WESTON_RUNTIME/$socket" ]]; do
        kill -0 "$E2E_WESTON_PID" 2>/dev/null ||
            e2e_fail "weston ended at once: $(tail -n 5 "$E2E_TMP/weston-$socket.log")"
        (($(e2e_now_ms) < deadline)) || e2e_fail "weston opened no socket within 20 s"
        sleep 0.1
    done
    # weston's output fills the screen, which shots and clicks take as a whole.
    E2E_WESTON_OUTPUT=$(timeout 10 xwininfo -root | awk '/Window id:/ {print $4}')
}

e2e_stop_weston() {
    if [[ -n "$E2E_WESTON_PID" ]]; then
        kill "$E2E_WESTON_PID" 2>/dev/null || true
        wait "$E2E_WESTON_PID" 2>/dev/null || true
        E2E_WESTON_PID=
    fi
}

# e2e_launch_on_weston SOCKET VARIABLE LOG [ARG...]: the game with SDL's
# Wayland driver and no X display to fall back on; sets VARIABLE to its pid.
# Its window's pixels go through the GL stack there (Mesa's EGL), which
# leaves its allocations to the end of the process: no leak report in the
# sanitizer build.
e2e_launch_on_weston() {
    env -u DISPLAY XDG_RUNTIME_DIR="$E2E_WESTON_RUNTIME" WAYLAND_DISPLAY="$1" SDL_VIDEODRIVER=wayland \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$KF_GAME" "${@:4}" </dev/null >"$3" 2>&1 &
    printf -v "$2" '%s' "$!"
}

# True when a window manager runs on the display (it would add a frame).
e2e_has_window_manager() {
    timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# e2e_expect_centred WINDOW WIDTH HEIGHT: without a window manager there is
# no frame, so the client area itself is centred on the screen; with one,
# the frame is the manager's and nothing is checked.
e2e_expect_centred() {
    e2e_has_window_manager && return 0
    local screenWidth screenHeight expected place
    read -r screenWidth screenHeight < <(e2e_screen_size)
    expected="$(((screenWidth - $2) / 2)) $(((screenHeight - $3) / 2))"
    place=$(e2e_client_position "$1")
    [[ "$place" == "$expected" ]] || e2e_fail "client place: expected $expected, got $place"
}

# e2e_start_window_manager NAME: starts openbox or icewm on our display with
# its packaged settings (none of the user's), waits until it manages the
# screen, and sets E2E_WM_PID. e2e_stop_xvfb stops it too.
e2e_start_window_manager() {
    local home="$E2E_TMP/wm-home"
    mkdir -p "$home"
    case $1 in
        openbox) HOME=$home XDG_CONFIG_HOME=$home XDG_CACHE_HOME=$home \
            openbox --config-file /etc/xdg/openbox/rc.xml >"$E2E_TMP/wm.log" 2>&1 & ;;
        icewm) HOME=$home ICEWM_PRIVCFG=$home icewm >"$E2E_TMP/wm.log" 2>&1 & ;;
        *) e2e_fail "no such window manager here: $1" ;;
    esac
    E2E_WM_PID=$!
    E2E_WM_NAME=$1
    local deadline=$(($(e2e_now_ms) + 10000))
    until e2e_has_window_manager; do
        kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "$1 ended at once: $(cat "$E2E_TMP/wm.log")"
        (($(e2e_now_ms) < deadline)) || e2e_fail "$1 did not take the screen within 10 s"
        sleep 0.05
    done
}

# e2e_click_title_button WINDOW close|maximise: clicks that button in the
# frame the window manager started by e2e_start_window_manager drew around
# WINDOW. Its place, from the client area's top right corner, is that of
# the packaged theme.
e2e_click_title_button() {
    local x y width height dx dy
    read -r x y < <(e2e_client_position "$1")
    read -r width height < <(e2e_client_size "$1")
    case "$E2E_WM_NAME:$2" in
        openbox:close) dx=-10 dy=-10 ;;
        openbox:maximise) dx=-26 dy=-10 ;;
        icewm:close) dx=-12 dy=-9 ;;
        icewm:maximise) dx=-38 dy=-9 ;;
        *) e2e_fail "no place known for the $2 button of \"${E2E_WM_NAME:-no window manager}\"" ;;
    esac
    timeout 10 xdotool mousemove $((x + width + dx)) $((y + dy)) click 1 ||
        e2e_fail "xdotool could not click the $2 button of window $1"
}

e2e_stop_window_manager() {
    if [[ -n "${E2E_WM_PID:-}" ]]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
        E2E_WM_PID=
    fi
}

# e2e_find_window PID [TIMEOUT_S]: prints the id of the first visible window
# of process PID.
e2e_find_window() {
    local pid=$1 seconds=${2:-10} window
    window=$(timeout "$seconds" xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] || e2e_fail "no visible window of process $pid within ${seconds} s"
    echo "$window"
}

# e2e_find_window_by_title TITLE [TIMEOUT_MS]: prints the id of a top-level
# window named TITLE. The SDL message box is such a window, owned by another
# process and named in UTF8_STRING, so it is found in the tree by name.
e2e_find_window_by_title() {
    local title=$1 deadline=$(($(e2e_now_ms) + ${2:-5000})) window
    while :; do
        window=$(timeout 10 xwininfo -root -tree 2>/dev/null |
            awk -v title="\"$title\":" 'index($0, title) {print $1; exit}') || true
        [[ -n "$window" ]] && { echo "$window"; return 0; }
        (($(e2e_now_ms) < deadline)) || e2e_fail "no window named \"$title\" within ${2:-5000} ms"
        sleep 0.05
    done
}

# e2e_press_key WINDOW KEY: focuses the window and types KEY (xdotool name).
e2e_press_key() {
    timeout 10 xdotool windowfocus --sync "$1" key "$2" || e2e_fail "could not press $2 in window $1"
}

# e2e_window_exists WINDOW: true while the window is there.
e2e_window_exists() {
    timeout 10 xwininfo -id "$1" >/dev/null 2>&1
}

# e2e_wait_window_gone WINDOW [TIMEOUT_MS]
e2e_wait_window_gone() {
    local deadline=$(($(e2e_now_ms) + ${2:-5000}))
    while e2e_window_exists "$1"; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "window $1 still there after ${2:-5000} ms"
        sleep 0.05
    done
}

# e2e_client_size WINDOW: prints "WIDTH HEIGHT" of the client area.
e2e_client_size() {
    timeout 10 xwininfo -id "$1" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w, h}'
}

# e2e_wait_for_client_size LABEL WINDOW WHAT [NOT]: polls for 3 s until the
# client size is WHAT ("W H"), or with NOT until it is anything else; prints
# the size. LABEL names the case in the failure.
e2e_wait_for_client_size() {
    local label=$1 window=$2 what=$3 other=${4:-} deadline=$(($(e2e_now_ms) + 3000)) size
    while :; do
        size=$(e2e_client_size "$window")
        if [[ -z "$other" && "$size" == "$what" ]] || [[ -n "$other" && "$size" != "$what" ]]; then
            echo "$size"
            return 0
        fi
        (($(e2e_now_ms) < deadline)) || e2e_fail "$label: client size: expected ${other:+other than }$what, got $size"
        sleep 0.05
    done
}

# e2e_screen_size: prints "WIDTH HEIGHT" of the whole screen.
e2e_screen_size() {
    timeout 10 xwininfo -root | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w, h}'
}

# e2e_client_position WINDOW: prints "X Y", the client area's place on the screen.
e2e_client_position() {
    timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}

# Shots for checks are read as binary PPM straight from the server (about
# 40 ms); writing a PNG costs ten times that, which a loaded machine cannot
# spare inside one calendar second. PNGs are made only as evidence.

# e2e_import WINDOW ARGUMENT...: import of the window's client area. A
# loaded machine now and then lets one capture fail or stall (the server is
# busy, the window is between two frames): it is tried again until a
# deadline of 20 s, and only then is the window taken to be uncapturable.
e2e_import() {
    local window=$1 deadline=$(($(e2e_now_ms) + 20000))
    shift
    until timeout 10 import -window "$window" "$@" 2>/dev/null; do
        (($(e2e_now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

# e2e_screenshot WINDOW FILE: the client area as a PNG, for the record.
e2e_screenshot() {
    e2e_import "$1" "png:$2" || e2e_fail "could not capture window $1"
}

# e2e_pixel_at WINDOW X Y: prints the client pixel at (X, Y) as RRGGBB.
e2e_pixel_at() {
    local line
    line=$(e2e_import "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1) ||
        e2e_fail "could not capture window $1"
    [[ "$line" =~ \#([0-9A-Fa-f]{6}) ]] || e2e_fail "no pixel at ($2,$3) of window $1: $line"
    echo "${BASH_REMATCH[1]^^}"
}

# e2e_wait_for_pixel WINDOW X Y RRGGBB [TIMEOUT_MS]: polls until the pixel
# shows the colour (a screenshot can beat the repaint); fails on timeout,
# saying which colour it saw last and keeping a shot of the window.
e2e_wait_for_pixel() {
    local window=$1 x=$2 y=$3 expected=${4^^} deadline=$(($(e2e_now_ms) + ${5:-5000})) got evidence
    while :; do
        got=$(e2e_pixel_at "$window" "$x" "$y")
        [[ "$got" == "$expected" ]] && return 0
        if (($(e2e_now_ms) >= deadline)); then
            evidence="$E2E_TMP/pixel-$x-$y.png"
            e2e_screenshot "$window" "$evidence"
            e2e_fail "pixel ($x,$y): expected $expected, got $got ($evidence)"
        fi
        sleep 0.05
    done
}

# e2e_click WINDOW X Y [BUTTON]: a click at client coordinates.
e2e_click() {
    timeout 10 xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}" || e2e_fail "xdotool could not click"
}

# e2e_send_close WINDOW: a window manager's close request (WM_DELETE_WINDOW),
# sent with kf_send_close (path in KF_SEND_CLOSE, or on PATH).
e2e_send_close() {
    timeout 10 "${KF_SEND_CLOSE:-kf_send_close}" "$1" || e2e_fail "could not send WM_DELETE_WINDOW to $1"
}

# e2e_wait_exit PID [TIMEOUT_S]: waits for a child process to end and
# returns its exit status; kills it and fails if it outlives the timeout.
e2e_wait_exit() {
    local pid=$1 deadline=$(($(e2e_now_ms) + ${2:-10} * 1000))
    while kill -0 "$pid" 2>/dev/null; do
        if (($(e2e_now_ms) >= deadline)); then
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            e2e_fail "process $pid still running after ${2:-10} s"
        fi
        sleep 0.05
    done
    local status=0
    wait "$pid" || status=$?
    return "$status"
}

# e2e_cleanup: stops our Xvfb (if any) and removes the screenshots; for traps.
e2e_cleanup() {
    e2e_stop_xvfb
    [[ -n "${E2E_TMP:-}" && -d "$E2E_TMP" ]] && rm -rf "$E2E_TMP"
    return 0
}

# --- Judging the game's window from screenshots --------------------------
# The helpers below measure shots with kf_shot_probe (path in KF_SHOT_PROBE,
# or on PATH). Areas are "X Y W H" in client pixels.

# The counter label, and the backdrop colour of every view of the parcel.
E2E_COUNTER_AREA="504 0 57 49"
E2E_TARGET_COLOUR=007300

e2e_probe() {
    timeout 20 "${KF_SHOT_PROBE:-kf_shot_probe}" "$@" || e2e_fail "kf_shot_probe $* failed"
}

# e2e_capture WINDOW NAME: a shot kept as $E2E_TMP/NAME.ppm for
# kf_shot_probe; prints its path. A PNG of an earlier shot of that name goes.
e2e_capture() {
    local ppm="$E2E_TMP/$2.ppm"
    rm -f "$E2E_TMP/$2.png"
    e2e_import "$1" -depth 8 "ppm:$ppm" || e2e_fail "could not capture window $1"
    echo "$ppm"
}

# e2e_png PPM: a PNG of a capture, made when first asked for; prints its
# path. For failure messages and for keeping a shot.
e2e_png() {
    local png="${1%.ppm}.png"
    [[ -f "$png" || ! -f "$1" ]] || "$E2E_CONVERT" "$1" "$png" 2>/dev/null || true
    echo "$png"
}

# e2e_areas_overlap AREA AREA: true when the two share a pixel.
e2e_areas_overlap() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah _ <<<"$1"
    read -r bx by bw bh _ <<<"$2"
    ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

# e2e_target_box PPM: the area of the shown target, found as the largest
# solid patch of its backdrop colour; "0 0 0 0" when there is none.
e2e_target_box() {
    local found
    found=$(e2e_probe box "$1" "$E2E_TARGET_COLOUR")
    if [[ "$found" == none ]]; then echo "0 0 0 0"; else echo "${found% *}"; fi
}

# e2e_sleep_into_second MS: sleeps until MS milliseconds past a change of the
# calendar second (the next one, or this one if that point is still ahead).
e2e_sleep_into_second() {
    local into=$((($(date +%s%N) / 1000000) % 1000)) target=$1
    ((into < target)) || target=$((target + 1000))
    e2e_sleep_ms $((target - into))
}

# e2e_sleep_into_next_second MS: the same, but always past the next change,
# so that a target seen before has had its chance to jump.
e2e_sleep_into_next_second() {
    e2e_sleep_ms $((1000 - ($(date +%s%N) / 1000000) % 1000 + $1))
}

# e2e_sleep_ms MS: sleeps that long; nothing for zero or less.
e2e_sleep_ms() {
    (($1 > 0)) || return 0
    sleep "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"
}

# e2e_click_apart WINDOW X Y: a click at least 600 ms after the previous one
# made through here, so that SDL never pairs them into a double-click.
E2E_LAST_CLICK_MS=0
e2e_click_apart() {
    e2e_sleep_ms $((E2E_LAST_CLICK_MS + 600 - $(e2e_now_ms)))
    e2e_click "$1" "$2" "$3"
    E2E_LAST_CLICK_MS=$(e2e_now_ms)
}

# e2e_catch_target WINDOW NAME: catches the shown target. The target stands
# still within a calendar second, so it is aimed at from a shot taken early
# in one and clicked before the second is out; the hit is seen in the counter.
# Up to six seconds are tried (the target may jump between shot and click,
# or cover the counter, and a loaded machine may not get the shot measured
# before the second is out). Sets E2E_CAUGHT_AREA ("X Y W H": where the caught
# target stood), E2E_AIM_SHOT (the shot aimed from) and E2E_HIT_SHOT (a shot
# with the raised counter, no target over it). Shots are named NAME-*.
e2e_catch_target() {
    local window=$1 name=$2 attempt second aim box x y w h hit hitbox deadline reference=
    for attempt in 1 2 3 4 5 6; do
        e2e_sleep_into_second 200
        second=$(date +%s)
        aim=$(e2e_capture "$window" "$name-aim$attempt")
        box=$(e2e_target_box "$aim")
        read -r x y w h <<<"$box"
        ((w >= 8 && h >= 8)) ||
            e2e_fail "target: expected a #$E2E_TARGET_COLOUR patch of at least 8x8, got ${w}x$h in $(e2e_png "$aim")"
        if e2e_areas_overlap "$box" "$E2E_COUNTER_AREA"; then
            e2e_log "target stands over the counter in $(e2e_png "$aim"); trying the next second"
            continue
        fi
        # The counter as it was before the first click: a retry must not
        # mistake an earlier, unseen hit for its own.
        [[ -n "$reference" ]] || reference=$aim
        if [[ "$(date +%s)" != "$second" ]]; then
            e2e_log "second over before the click; trying the next one"
            continue
        fi
        e2e_click_apart "$window" $((x + w / 2)) $((y + h / 2))
        deadline=$(($(e2e_now_ms) + 4000))
        while (($(e2e_now_ms) < deadline)); do
            hit=$(e2e_capture "$window" "$name-hit$attempt")
            hitbox=$(e2e_target_box "$hit")
            if ! e2e_areas_overlap "$hitbox" "$E2E_COUNTER_AREA"; then
                if (($(e2e_probe differ "$reference" "$hit" $E2E_COUNTER_AREA) > 0)); then
                    E2E_CAUGHT_AREA="$x $y $w $h"
                    E2E_AIM_SHOT=$aim
                    E2E_HIT_SHOT=$hit
                    return 0
                fi
            fi
            sleep 0.05
        done
        e2e_log "click at $((x + w / 2)),$((y + h / 2)) did not show in the counter ($(e2e_png "$hit")); trying again"
    done
    e2e_fail "no hit in six tries: last aimed from $(e2e_png "$aim"), last looked at $(e2e_png "${hit:-$aim}")"
}

# e2e_keep_on_failure STATUS: for EXIT traps of tests that keep their shots
# when they fail (as PNGs); removes the folder when they passed, unless
# E2E_KEEP is set (to look at the shots of a run that passed).
e2e_keep_on_failure() {
    if [[ ("$1" != 0 || -n "${E2E_KEEP:-}") && -d "$E2E_TMP" ]]; then
        local ppm
        for ppm in "$E2E_TMP"/*.ppm; do
            [[ -f "$ppm" ]] && e2e_png "$ppm" >/dev/null && rm -f "$ppm"
        done
        echo "e2e: screenshots kept in $E2E_TMP:" >&2
        ls "$E2E_TMP"/*.png 2>/dev/null | sed 's/^/e2e:   /' >&2 || true
        e2e_stop_xvfb
    else
        e2e_cleanup
    fi
}
