#!/usr/bin/env bash
# Start-ups that cannot go as usual, told as they are, in German, with the
# exit code the manual page gives: no display named at all, a display that
# cannot be opened (1, naming it, with advice that an installed program can
# follow, never a script of the source tree), too few file descriptors (1,
# its own message); and with no font installed at all (an empty fontconfig
# configuration) the error box still shows, its text drawn, and the program
# ends with 0 once it is confirmed. Runs on an Xvfb of its own; skips (77)
# when a tool is missing.
#   failures_test.sh GAME GAME_WITHOUT_DESCRIPTION SEND_CLOSE SHOT_PROBE SANITIZED(0|1)
export KF_GAME=$1 KF_SEND_CLOSE=$3 KF_SHOT_PROBE=$4
readonly WITHOUT_FORM=$2 SANITIZED=${5:-0}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e failures" kf_kill_games Xvfb xdotool xprop import

# kf_run_to_end VARIABLE ENV...: runs the game with the environment changes
# given (env's arguments) to its end; sets VARIABLE to "STATUS OUTPUT".
kf_run_to_end() {
    local log="$E2E_TMP/run-$RANDOM.log" status=0
    timeout 30 env "${@:2}" "$KF_GAME" </dev/null >"$log" 2>&1 || status=$?
    printf -v "$1" '%s %s' "$status" "$(cat "$log")"
}

# kf_expect_told WHAT RESULT STATUS TEXT...: the run ended with STATUS and
# said each TEXT; it never advises the source tree's scripts.
kf_expect_told() {
    local what=$1 result=$2 status=$3 text
    [[ "${result%% *}" == "$status" ]] || e2e_fail "$what: expected exit $status, got: $result"
    for text in "${@:4}"; do
        [[ "$result" == *"$text"* ]] || e2e_fail "$what: expected \"$text\" in: ${result#* }"
    done
    [[ "$result" != *play.sh* && "$result" != *"needs a display"* ]] ||
        e2e_fail "$what: advice for the source tree or in English: ${result#* }"
}

# --- no display named ---
kf_run_to_end result -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
kf_expect_told "no display named" "$result" 1 "weder DISPLAY noch WAYLAND_DISPLAY" "xvfb-run -a $KF_GAME"

# --- a display that cannot be opened: one no server holds ---
number=59
while [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
kf_run_to_end result -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$number"
kf_expect_told "display :$number" "$result" 1 "Die Anzeige „:$number“ lässt sich nicht öffnen." "xvfb-run -a $KF_GAME"
e2e_log "display :$number: ${result#* }"

e2e_start_xvfb
# --- too few descriptors: not even the display's connection ---
# Not in the sanitizer build: its run time reads /proc for its checks, and
# with no descriptor to spare reports objects it cannot look at as faults.
if ((SANITIZED)); then
    e2e_log "too few descriptors: skipped in the sanitizer build"
else
    # The test's own descriptors beyond the three standard ones are closed, so
    # that the program starts with those three and room for one more.
    log="$E2E_TMP/descriptors.log"
    (for descriptor in /proc/self/fd/*; do
        descriptor=${descriptor##*/}
        ((descriptor > 2)) && eval "exec $descriptor>&-" 2>/dev/null
    done
    ulimit -n 4 && exec "$KF_GAME") </dev/null >"$log" 2>&1 &
    status=0
    e2e_wait_exit $! 30 || status=$?
    kf_expect_told "ulimit -n 4" "$status $(cat "$log")" 1 "Zu wenige Dateideskriptoren"
fi

# --- no font at all: the box shows, with its text ---
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$E2E_TMP/no-fonts.conf"
for program in "$KF_GAME" "$WITHOUT_FORM"; do
    FONTCONFIG_FILE="$E2E_TMP/no-fonts.conf" KF_GAME=$program kf_launch pid
    window=$(e2e_find_window "$pid" 20)
    name=$(timeout 10 xprop -id "$window" WM_NAME 2>/dev/null) || true
    [[ "$name" == *'"kistenflitz"'* ]] || e2e_fail "$program with no font: expected the box first, got the window $name"
    # The box's text and its button's caption are black on grey; without a
    # face they would be missing, leaving the icon's few dark pixels.
    read -r width height < <(timeout 10 xwininfo -id "$window" |
        awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    deadline=$(($(e2e_now_ms) + 10000))
    while :; do
        shot=$(e2e_capture "$window" "no-fonts-box")
        dark=$(e2e_probe count "$shot" 000000 0 0 "$width" "$height")
        ((dark >= 80)) && break
        (($(e2e_now_ms) < deadline)) ||
            e2e_fail "$program with no font: the box's text is not drawn (black pixels: ${dark:-no shot}, $(e2e_png "$shot"))"
        sleep 0.1
    done
    e2e_log "$program with no font: the box shows $dark black pixels of text"
    # Confirmed, the box lets the game go on without its text, or end.
    e2e_send_close "$window"
    deadline=$(($(e2e_now_ms) + 20000))
    while kill -0 "$pid" 2>/dev/null; do
        for other in $(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            [[ "$other" == "$window" ]] || timeout 10 "$KF_SEND_CLOSE" "$other" 2>/dev/null || true
        done
        (($(e2e_now_ms) < deadline)) || e2e_fail "$program with no font: no end within 20 s of the close requests"
        sleep 0.1
    done
    kf_expect_exit "$pid" 0 5 "$program with no font"
done
echo "e2e failures: passed"
