# Shell helpers for running the Windows program under Wine in a private X
# display and judging it from outside: X tools for what the player sees,
# kf_wine_probe for what the system's shell sees. Source it; every wait is
# bounded and every wine call runs under `timeout`.
# Needs: wine, Xvfb, xdotool, xwininfo, xprop, ImageMagick.

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

W32_TMP=${W32_TMP:-$(mktemp -d "${TMPDIR:-/tmp}/kf-wine.XXXXXX")}
W32_CONVERT=/usr/bin/convert  # the stand-in `convert` early on some PATHs is not ImageMagick
W32_PIDS=()

w32_log() { echo "wine: $*" >&2; }
w32_fail() {
    echo "wine: FAIL: $*" >&2
    exit 1
}
w32_now_ms() { date +%s%3N; }
w32_sleep_ms() {
    (($1 > 0)) || return 0
    sleep "$(($1 / 1000)).$(printf '%03d' $(($1 % 1000)))"
}

# --- the display --------------------------------------------------------

# w32_start_xvfb WIDTHxHEIGHT: a private Xvfb of that size through
# tests/support/xvfb.sh, in place of the one before; exports DISPLAY.
w32_start_xvfb() {
    w32_stop_xvfb
    xvfb_start "$W32_TMP" "$1"
}

w32_stop_xvfb() { xvfb_stop; }

# --- the prefix ---------------------------------------------------------

# w32_make_prefix: a fresh prefix in the temporary folder, booted once, with
# the window font's family replaced as a player's system would have it,
# the caption buttons' font, and windows framed by Wine itself (there is no
# window manager). Nothing reaches the user's own home: a prefix links its
# Desktop and Documents to $HOME, so HOME is a folder of the run's, and the
# menu builder, which would write the installer's links into the desktop's
# menus, is off.
w32_make_prefix() {
    mkdir -p "$W32_TMP/home"
    export HOME="$W32_TMP/home" XDG_DATA_HOME="$W32_TMP/home/.local/share" XDG_CONFIG_HOME="$W32_TMP/home/.config"
    export WINEPREFIX="$W32_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
    timeout 180 wine wineboot -i </dev/null >"$W32_TMP/wineboot.log" 2>&1 || {
        cat "$W32_TMP/wineboot.log" >&2
        w32_fail "wineboot could not make a prefix"
    }
    cat >"$W32_TMP/setup.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="Y"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Comic Sans MS"="Comic Neue"
EOF
    timeout 60 wine regedit /S "$W32_TMP/setup.reg" </dev/null >/dev/null 2>&1 || w32_fail "could not set up the prefix's registry"
    # The caption buttons' symbols: Wine finds fonts-wine's Marlett only in
    # the prefix's font folder, and draws the letters 0, 1 and r without it.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null ||
        w32_log "no Marlett in /usr/share/wine/fonts: the caption buttons show letters"
    w32_end_wine
}

# w32_set_dpi DPI: the prefix's screen density (96 is 100 %, a fresh
# prefix's), for the programs started after it; ends those running.
W32_DPI=96
w32_set_dpi() {
    [[ "$1" != "$W32_DPI" ]] || return 0
    W32_DPI=$1
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' "$1" >"$W32_TMP/dpi.reg"
    timeout 60 wine regedit /S "$W32_TMP/dpi.reg" </dev/null >/dev/null 2>&1 || w32_fail "could not set the prefix's DPI to $1"
    w32_end_wine
}

# w32_end_wine: ends every process of the prefix and its server.
w32_end_wine() {
    [[ -n "${WINEPREFIX:-}" ]] || return 0
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w 2>/dev/null || true
}

# w32_cleanup: for the EXIT trap: games, server, display, the folder (kept
# with its screenshots when the run failed).
w32_cleanup() {
    local status=$1 pid
    kill_children "${W32_PIDS[@]}"
    w32_end_wine
    w32_stop_xvfb
    if [[ "$status" != 0 ]]; then
        rm -rf "$W32_TMP/prefix"
        w32_log "screenshots kept in $W32_TMP"
    else
        rm -rf "$W32_TMP"
    fi
}

# --- programs -----------------------------------------------------------

# w32_launch VARIABLE PROGRAM [ARGUMENT...]: starts a Windows program in
# the background and stores the pid to wait for in VARIABLE: that of its
# `timeout`, whose exit status is the program's.
w32_launch() {
    local log="$W32_TMP/program-${#W32_PIDS[@]}.log"
    timeout 300 wine "$2" "${@:3}" </dev/null >"$log" 2>&1 &
    W32_PIDS+=($!)
    printf -v "$1" '%s' "$!"
}

# w32_program_pid PID: the program's own process under the `timeout` of
# w32_launch (`wine` turns into it), as its X windows name it.
w32_program_pid() {
    local deadline=$(($(w32_now_ms) + 5000)) child
    while :; do
        child=$(pgrep -P "$1" | head -n 1) || true
        [[ -n "$child" ]] && { echo "$child"; return 0; }
        (($(w32_now_ms) < deadline)) || w32_fail "process $1 started no program"
        sleep 0.05
    done
}

# w32_probe ARGUMENTS...: kf_wine_probe (path in W32_PROBE) in the prefix.
# Its output goes through a file: a server that the call starts inherits
# the output and would hold a pipe open for ever.
w32_probe() {
    local file="$W32_TMP/probe.out" status=0
    timeout 30 wine "$W32_PROBE" "$@" >"$file" 2>&1 </dev/null || status=$?
    tr -d '\r' <"$file"
    return "$status"
}

# w32_expect_exit PID STATUS SECONDS WHAT
w32_expect_exit() {
    local pid=$1 deadline=$(($(w32_now_ms) + $3 * 1000)) status=0
    while kill -0 "$pid" 2>/dev/null; do
        if (($(w32_now_ms) >= deadline)); then
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            w32_fail "$4: expected the program to end within $3 s, it still ran"
        fi
        sleep 0.05
    done
    wait "$pid" || status=$?
    [[ "$status" == "$2" ]] || w32_fail "$4: expected exit status $2, got $status"
}

# w32_main_window PID: (a w32_launch pid) the X window of the program's main window (the one
# larger than a pixel; the never-seen application window is 1x1).
w32_main_window() {
    local deadline=$(($(w32_now_ms) + 15000)) window geometry pid
    pid=$(w32_program_pid "$1")
    while :; do
        for window in $(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            geometry=$(timeout 10 xwininfo -id "$window" | awk '/-geometry/ {print $2}')
            [[ "$geometry" == 1x1+* ]] || { echo "$window"; return 0; }
        done
        (($(w32_now_ms) < deadline)) || w32_fail "no main window of process $1 within 15 s"
        sleep 0.1
    done
}

# w32_application_window PID: the X window of the application window.
w32_application_window() {
    local window
    for window in $(timeout 10 xdotool search --pid "$(w32_program_pid "$1")" 2>/dev/null); do
        [[ "$(timeout 10 xwininfo -id "$window" | awk '/-geometry/ {print $2}')" == 1x1+* ]] &&
            [[ "$(timeout 10 xprop -id "$window" WM_NAME)" != *"Default IME"* ]] && { echo "$window"; return 0; }
    done
    w32_fail "no application window of process $1"
}

# w32_window_named NAME: a visible X window of that name larger than a pixel.
w32_window_named() {
    local deadline=$(($(w32_now_ms) + 10000)) window
    while :; do
        for window in $(timeout 10 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            [[ "$(timeout 10 xwininfo -id "$window" | awk '/-geometry/ {print $2}')" == 1x1+* ]] || {
                echo "$window"
                return 0
            }
        done
        (($(w32_now_ms) < deadline)) || w32_fail "no window named \"$1\" within 10 s"
        sleep 0.1
    done
}

# w32_outer WINDOW: "X Y WIDTH HEIGHT" of an X window on the screen.
w32_outer() {
    timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print x, y, w, h}'
}

# w32_frame PROGRAM: sets W32_FL W32_FT (client offset in the outer window)
# and W32_CW W32_CH (client size) from the system's view of the main window.
w32_frame() {
    local line outer client ol ot cx cy
    line=$(w32_probe windows "$1" | grep 'class=KistenflitzForm' | grep 'visible=1' | head -n 1)
    [[ -n "$line" ]] || w32_fail "the shell sees no visible main window of $1"
    outer=$(sed -E 's/.* outer=([^ ]+) .*/\1/' <<<"$line")
    client=$(sed -E 's/.* client=([^ ]+) .*/\1/' <<<"$line")
    IFS=, read -r ol ot _ _ <<<"$outer"
    IFS=, read -r cx cy W32_CW W32_CH <<<"$client"
    W32_FL=$((cx - ol))
    W32_FT=$((cy - ot))
}

# w32_key WINDOW KEYS: typed into the window as real key presses, once it
# has the keyboard focus: a release sent to a window that the press closed
# would be lost, and the server would repeat the key. Wine gives the focus
# to the window it activates, but a window just shown may not have it yet,
# and when the focused window goes the server hands it to the root window,
# so after a short wait the focus is set on the window directly.
w32_key() {
    local deadline=$(($(w32_now_ms) + 1500))
    until [[ "$(timeout 10 xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; do
        if (($(w32_now_ms) >= deadline)); then
            timeout 10 xdotool windowfocus --sync "$1" 2>/dev/null || true
            [[ "$(timeout 10 xdotool getwindowfocus 2>/dev/null)" == "$1" ]] && break
            w32_log "window $1 takes no keyboard focus; sending $2 to it"
            timeout 10 xdotool key --window "$1" "$2" 2>/dev/null || true
            return 0
        fi
        sleep 0.05
    done
    timeout 10 xdotool key "$2" || w32_fail "xdotool could not type $2"
}

# w32_click WINDOW X Y: a click at client coordinates (W32_FL/W32_FT set).
W32_LAST_CLICK_MS=0
w32_click() {
    # Apart from the click before, so that no two make a double-click.
    w32_sleep_ms $((W32_LAST_CLICK_MS + 600 - $(w32_now_ms)))
    timeout 10 xdotool mousemove --window "$1" $((W32_FL + $2)) $((W32_FT + $3)) click 1 ||
        w32_fail "xdotool could not click"
    W32_LAST_CLICK_MS=$(w32_now_ms)
}

# --- judging shots ------------------------------------------------------

# w32_shot WINDOW NAME: the client area as $W32_TMP/NAME.png; prints the path.
# A capture that fails (a loaded machine, a window between two frames) is
# tried again for up to 20 s before the window counts as uncapturable.
w32_shot() {
    local file="$W32_TMP/$2.png" deadline=$(($(w32_now_ms) + 20000))
    until timeout 10 import -window "$1" -crop "${W32_CW}x${W32_CH}+${W32_FL}+${W32_FT}" +repage "png:$file" 2>/dev/null; do
        (($(w32_now_ms) < deadline)) || w32_fail "could not capture window $1"
        sleep 0.1
    done
    echo "$file"
}

# w32_pixel PNG X Y: the pixel as RRGGBB.
w32_pixel() { "$W32_CONVERT" "$1" -depth 8 -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }

# w32_count PNG RRGGBB X Y W H: how many pixels of the area have that colour.
w32_count() {
    "$W32_CONVERT" "$1" -crop "${5}x${6}+${3}+${4}" +repage -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# w32_colour_box PNG RRGGBB X Y W H: "X Y W H" (client pixels) of the
# smallest rectangle holding every pixel of that colour in the area, which
# is cut to the client area; "none" when there is none.
w32_colour_box() {
    local x=$(($3 < 0 ? 0 : $3)) y=$(($4 < 0 ? 0 : $4)) right=$(($3 + $5)) bottom=$(($4 + $6)) box
    ((right > W32_CW)) && right=$W32_CW
    ((bottom > W32_CH)) && bottom=$W32_CH
    (($(w32_count "$1" "$2" "$x" "$y" $((right - x)) $((bottom - y))) > 0)) || { echo none; return 0; }
    box=$("$W32_CONVERT" "$1" -crop "$((right - x))x$((bottom - y))+$x+$y" +repage -fill black +opaque "#$2" \
        -fill white -opaque "#$2" -bordercolor black -border 1 -format '%@' info:)
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || w32_fail "no bounding box in \"$box\""
    echo "$((x + BASH_REMATCH[3] - 1)) $((y + BASH_REMATCH[4] - 1)) ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

# w32_expected_box X Y W H: the rectangle as the client area shows it.
w32_expected_box() {
    local right=$(($1 + $3)) bottom=$(($2 + $4))
    ((right > W32_CW)) && right=$W32_CW
    ((bottom > W32_CH)) && bottom=$W32_CH
    echo "$1 $2 $((right - $1)) $((bottom - $2))"
}

# w32_red PNG X Y W H: how many pixels of the area are clearly red.
w32_red() {
    "$W32_CONVERT" "$1" -crop "${4}x${5}+${2}+${3}" +repage -fx '(r>0.5 && g<0.35 && b<0.35) ? 1 : 0' \
        -format '%[fx:round(mean*w*h)]' info:
}

# w32_differ PNG PNG X Y W H: how many pixels of the area differ.
w32_differ() {
    local a="$W32_TMP/differ-a.png" b="$W32_TMP/differ-b.png"
    "$W32_CONVERT" "$1" -crop "${5}x${6}+${3}+${4}" +repage "$a"
    "$W32_CONVERT" "$2" -crop "${5}x${6}+${3}+${4}" +repage "$b"
    compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1
}

# w32_expect_at_least MIN WHAT COUNT; w32_expect_at_most MAX WHAT COUNT
w32_expect_at_least() { (($3 >= $1)) || w32_fail "$2: expected at least $1, got $3"; }
w32_expect_at_most() { (($3 <= $1)) || w32_fail "$2: expected at most $1, got $3"; }

# --- the game's generator ---------------------------------------------------

# w32_predict SECONDS XBOUND YBOUND: where the movement places a target
# during that calendar second: the generator is seeded with the second's
# low 32 bits before every place, so each place is its first two numbers.
w32_predict() {
    local state=$(($1 & 0xFFFFFFFF)) x y
    state=$((state * 0x0000015A00004E35 + 1))
    x=$((((state >> 32) & 0x7FFFFFFF) % $2))
    state=$((state * 0x0000015A00004E35 + 1))
    y=$((((state >> 32) & 0x7FFFFFFF) % $3))
    echo "$x $y"
}

# w32_sleep_into_second MS: until MS milliseconds past the next change of
# the calendar second.
w32_sleep_into_second() {
    w32_sleep_ms $((1000 - ($(date +%s%N) / 1000000) % 1000 + $1))
}
