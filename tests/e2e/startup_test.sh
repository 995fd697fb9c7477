#!/usr/bin/env bash
# The start-up's hard cases, each in the real program: the title of a file
# name in UTF-8 ("GRÜN.bin" names its taskbar entry "Grün"); SIGTERM in the
# first milliseconds ends it with 0; out of memory at start-up (a limited
# address space) ends in the error box or, where not even that can be had,
# in a line on stderr, and always with 0; and the start-up error box of a
# build without its description carries the taskbar entry (title, icon),
# offers no maximise (under icewm no minimise either) and, minimised all the
# same, comes back as from its taskbar button. Runs on Xvfb displays of its
# own; skips (77) when a tool is missing.
#   startup_test.sh GAME GAME_WITHOUT_DESCRIPTION SIGNAL_PROBE SANITIZED(0|1)
export KF_GAME=$1
readonly WITHOUT_FORM=$2 SIGNAL_PROBE=$3 SANITIZED=$4
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e startup" kf_kill_games Xvfb openbox icewm xdotool xprop wmctrl
e2e_start_xvfb

# kf_prop WINDOW PROPERTY: the property as xprop prints it, UTF-8 as it is.
kf_prop() { LC_ALL=C.UTF-8 timeout 10 xprop -id "$1" "$2" 2>/dev/null || true; }

# --- the title of a file name that is not ASCII ---
mkdir -p "$E2E_TMP/bin"
cp "$KF_GAME" "$E2E_TMP/bin/GRÜN.bin"
KF_GAME="$E2E_TMP/bin/GRÜN.bin" kf_launch pid
window=$(e2e_find_window "$pid" 10)
for property in _NET_WM_ICON_NAME WM_ICON_NAME; do
    got=$(kf_prop "$window" "$property")
    [[ "$got" == *'"Grün"'* ]] || e2e_fail "the title of GRÜN.bin in $property: expected \"Grün\", got: $got"
done
kill -TERM "$pid"
kf_expect_exit "$pid" 0 10 "SIGTERM to GRÜN.bin"

# --- SIGTERM in the first milliseconds ---
# From the start to the first line of main the dynamic loader alone takes
# its time (a dozen milliseconds on a busy machine); the program with no
# display ends right after its first lines, which times that part.
slowest=0
for run in 1 2 3 4 5; do
    read -r how status took < <(DISPLAY= WAYLAND_DISPLAY= "$SIGNAL_PROBE" -1 "$KF_GAME" 2>/dev/null)
    ((${took%.*} > slowest)) && slowest=${took%.*}
done
delay=$((slowest + 5 > 15 ? slowest + 5 : 15))
e2e_log "the start without a display ends after at most $slowest ms; SIGTERM after $delay ms"
# A run that the signal ends may only have met a loader slower than every
# one measured above (the machine is shared); it counts as a fault only when
# two more tries at the same moment end the same way, as a program that takes
# the signals late (after its libraries' set-up) does every time.
for run in $(seq 10); do
    for try in 1 2 3; do
        result=$("$SIGNAL_PROBE" "$delay" "$KF_GAME" 2>/dev/null)
        [[ "$result" == "exit 0 "* ]] && break
    done
    [[ "$result" == "exit 0 "* ]] ||
        e2e_fail "SIGTERM $delay ms after the start (run $run, three tries): expected exit 0, got ${result% *}"
done

# --- out of memory at start-up ---
# Address-space limits from one that lets not even the libraries load, up
# to the first that shows the error box: each run must end with 0 (or fail
# in the loader, before any code of ours). Above that the memory runs out
# while the game already runs, where fontconfig, after a failed allocation
# of its own, may crash in its next look-up.
if ((SANITIZED)); then
    e2e_log "out of memory: skipped in the sanitizer build (its shadow memory needs terabytes of address space)"
else
    boxes=0 games=0
    for ((megabytes = 24; megabytes <= 48 && boxes + games == 0; megabytes += 1)); do
        log="$E2E_TMP/oom-$megabytes.log"
        (ulimit -v $((megabytes * 1024)) && exec "$KF_GAME") </dev/null >"$log" 2>&1 &
        pid=$!
        outcome=""
        deadline=$(($(e2e_now_ms) + 8000))
        while [[ -z "$outcome" ]]; do
            if ! kill -0 "$pid" 2>/dev/null; then
                outcome=ended
            elif window=$(timeout 5 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) &&
                [[ -n "$window" ]]; then
                name=$(kf_prop "$window" WM_NAME)
                if [[ "$name" == *'"Kistenflitz"'* ]]; then
                    outcome=game
                    kill -TERM "$pid"
                else
                    outcome=box
                    e2e_press_key "$window" Return
                fi
            fi
            (($(e2e_now_ms) < deadline)) || { kill -KILL "$pid"; e2e_fail "$megabytes MB: neither a window nor an end within 8 s"; }
            [[ -n "$outcome" ]] || sleep 0.05
        done
        status=0
        wait "$pid" || status=$?
        if ((status == 127)) && grep -q 'error while loading shared libraries' "$log"; then
            outcome=loader
        elif ((status != 0)); then
            e2e_fail "$megabytes MB ($outcome): expected exit 0, got $status: $(head -c 300 "$log")"
        fi
        [[ $outcome == box ]] && boxes=$((boxes + 1))
        [[ $outcome == game ]] && games=$((games + 1))
        e2e_log "$megabytes MB: $outcome$(grep -q 'Zu wenig Arbeitsspeicher' "$log" && echo ', said on stderr')"
    done
    ((boxes > 0)) || e2e_fail "out of memory: the game started before any limit showed the error box"
fi

# --- the start-up box's taskbar entry, under both window managers ---
e2e_stop_xvfb
for wm in openbox icewm; do
    # A display that another run's server takes with it as it goes leaves
    # the window manager nothing to open: such a start is tried again.
    for attempt in 1 2 3; do
        e2e_start_xvfb
        timeout 5 xwininfo -root >/dev/null 2>&1 && break
        e2e_log "display $DISPLAY does not answer (attempt $attempt)"
        e2e_stop_xvfb
    done
    e2e_start_window_manager "$wm"
    KF_GAME=$WITHOUT_FORM kf_launch pid
    window=$(e2e_find_window "$pid" 10)
    [[ "$(kf_prop "$window" WM_NAME)" == *'"kistenflitz"'* ]] || e2e_fail "$wm: the box's caption: $(kf_prop "$window" WM_NAME)"
    state=$(kf_prop "$window" _NET_WM_STATE)
    [[ "$state" != *SKIP_TASKBAR* ]] || e2e_fail "$wm: the start-up box has no taskbar entry: $state"
    [[ "$(kf_prop "$window" _NET_WM_ICON_NAME)" == *'"kistenflitz"'* ]] ||
        e2e_fail "$wm: the entry's name: $(kf_prop "$window" _NET_WM_ICON_NAME)"
    [[ "$(kf_prop "$window" _NET_WM_ICON)" == *"32 x 32"* ]] || e2e_fail "$wm: the entry has no icon of 32 x 32"
    actions=$(kf_prop "$window" _NET_WM_ALLOWED_ACTIONS)
    [[ "$actions" == *ACTION_CLOSE* && "$actions" != *MAXIMIZE* && "$actions" != *RESIZE* ]] ||
        e2e_fail "$wm: expected close and no maximise or resize, got: $actions"
    # openbox keeps a minimise button on every dialog whatever it is told.
    if [[ $wm == icewm && "$actions" == *MINIMIZE* ]]; then e2e_fail "icewm offers minimise: $actions"; fi
    # Asked to minimise (by the window manager's keys, say): icewm refuses;
    # openbox does it, and the box keeps its entry, which brings it back.
    timeout 10 xdotool windowminimize "$window" || e2e_fail "$wm: xdotool could not ask to minimise the box"
    # openbox is waited for until it has minimised the box; icewm's refusal
    # can only be seen as nothing happening, here for a second.
    deadline=$(($(e2e_now_ms) + $([[ $wm == openbox ]] && echo 10000 || echo 1000)))
    while state=$(kf_prop "$window" _NET_WM_STATE) && [[ "$state" != *HIDDEN* ]] && (($(e2e_now_ms) < deadline)); do
        sleep 0.05
    done
    if [[ "$state" == *HIDDEN* ]]; then
        [[ $wm == openbox ]] || e2e_fail "$wm minimised the box it was told could not be minimised"
        [[ "$state" != *SKIP_TASKBAR* ]] || e2e_fail "$wm: the minimised box left the taskbar"
        timeout 10 wmctrl -i -a "$window" || e2e_fail "$wm: wmctrl could not activate the box"
    else
        [[ $wm == icewm ]] || e2e_fail "$wm did not minimise the box within 10 s (state: $state)"
    fi
    deadline=$(($(e2e_now_ms) + 10000))
    until timeout 10 xwininfo -id "$window" | grep -q 'IsViewable'; do
        (($(e2e_now_ms) < deadline)) || e2e_fail "$wm: the box is not on the screen (state: $state)"
        sleep 0.05
    done
    e2e_log "$wm: the box was $([[ "$state" == *HIDDEN* ]] && echo "minimised and came back" || echo "not minimised")"
    e2e_press_key "$window" Return
    kf_expect_exit "$pid" 0 10 "OK on the start-up box under $wm"
    e2e_stop_xvfb
done
echo "e2e startup: passed"
