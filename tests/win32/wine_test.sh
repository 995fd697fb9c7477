#!/usr/bin/env bash
# The Windows program under Wine, in private X displays of two sizes and one
# fresh prefix for the whole run: the window as the player and the system's
# shell see it, the file's version information, the rounds of the game with
# hits where the generator puts the target, a held button when the focus
# goes or the pointer leaves, every way out with exit code 0, the error box
# of a build without its description, timers that tick inside the system's
# modal loops, and the window at 150 %. Each case runs on its own; a failed one does not
# stop the others.
#   wine_test.sh Kistenflitz.exe without-form/Kistenflitz.exe kf_timer_box.exe kf_wine_probe.exe \
#       dpi-change/Kistenflitz.exe [CASE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
W32_GAME=$1 W32_WITHOUT_FORM=$2 W32_TIMER_BOX=$3 W32_PROBE=$4 W32_DPI_CHANGE=$5
shift 5
source "$here/wine.sh"
trap 'w32_cleanup $?' EXIT

for tool in wine wineserver Xvfb xdotool xwininfo xprop import compare "$W32_CONVERT"; do
    command -v "$tool" >/dev/null || w32_fail "$tool is missing: tools/install-deps.sh lists it"
done

readonly COUNTER_AREA="504 0 57 49"
readonly FERTIG_AREA="208 40 145 49"
readonly ENDE_AREA="116 208 165 49"
readonly NOCHMAL_AREA="284 208 165 49"
readonly GREETING_AREA="86 40 393 217"
readonly TARGET=007300

# --- the main window on the start screen -------------------------------

# case_window WIDTH HEIGHT: caption, sizes and the centred place on a screen
# of that size, the start screen's pixels, the taskbar entry, the icons;
# then Alt+F4 on the start screen.
case_window() {
    local pid window outer x y w h shot line
    w32_launch pid "$W32_GAME"
    window=$(w32_main_window "$pid")
    w32_frame '\Kistenflitz.exe'
    [[ "$W32_CW $W32_CH" == "565 381" ]] || w32_fail "client area: expected 565 381, got $W32_CW $W32_CH"
    [[ "$(timeout 10 xprop -id "$window" WM_NAME)" == *'"Kistenflitz"' ]] ||
        w32_fail "caption: expected \"Kistenflitz\", got $(timeout 10 xprop -id "$window" WM_NAME)"
    read -r x y w h < <(w32_outer "$window")
    ((w == 565 + 2 * W32_FL && h == 381 + W32_FT + W32_FL)) ||
        w32_fail "outer size: expected the client with a fixed frame, got ${w}x$h for a frame of $W32_FL,$W32_FT"
    # Centred by the outer size on the whole screen, remainders dropped.
    [[ "$x $y" == "$((($1 - w) / 2)) $((($2 - h) / 2))" ]] ||
        w32_fail "place on $1x$2: expected $((($1 - w) / 2)) $((($2 - h) / 2)), got $x $y"

    shot=$(w32_shot "$window" "start-$1")
    for corner in "0 0" "564 0" "0 380" "564 380"; do
        read -r cx cy <<<"$corner"
        [[ "$(w32_pixel "$shot" "$cx" "$cy")" == 008000 ]] ||
            w32_fail "start screen corner $cx,$cy: expected 008000, got $(w32_pixel "$shot" "$cx" "$cy") ($shot)"
    done
    # The instructions in black on green, the focused "Start" in grey with
    # its black frame.
    w32_expect_at_least 3000 "black instruction pixels" "$(w32_count "$shot" 000000 0 20 565 180)"
    w32_expect_at_least 4000 "grey face of \"Start\"" "$(w32_count "$shot" C0C0C0 202 240 161 49)"

    # One taskbar entry, the application window's, with the application
    # title; the main window is owned by it.
    line=$(w32_probe windows '\Kistenflitz.exe')
    [[ "$(grep -c 'taskbar=1' <<<"$line")" == 1 ]] || w32_fail "taskbar entries: expected 1, got: $line"
    grep 'taskbar=1' <<<"$line" | grep -q 'class=KistenflitzApplication title=Kistenflitz$' ||
        w32_fail "taskbar entry: expected the application window titled Kistenflitz, got: $line"
    grep 'class=KistenflitzForm' <<<"$line" | grep -q 'owned=1 taskbar=0' ||
        w32_fail "main window: expected it owned and without an entry of its own, got: $line"
    grep 'class=KistenflitzForm' <<<"$line" | grep -q 'titlebar=minimise,maximise,close' ||
        w32_fail "main window: expected minimise, maximise and close in its title bar, got: $line"
    # The entry shows the same Father Christmas as the title bar, and the
    # shell shows MAINICON for the file.
    local app mainIcon appIcon
    app=$(w32_application_window "$pid")
    mainIcon=$(w32_icon_pixels "$window")
    appIcon=$(w32_icon_pixels "$app")
    [[ -n "$mainIcon" && "$mainIcon" == "$appIcon" ]] ||
        w32_fail "taskbar entry's icon: expected the window's 32x32 icon, got ${#appIcon} against ${#mainIcon} characters"
    [[ "$(w32_probe file-icon '\Kistenflitz.exe')" == "file-icon=MAINICON" ]] ||
        w32_fail "the file's icon: expected MAINICON, got $(w32_probe file-icon '\Kistenflitz.exe')"

    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 on the start screen"
}

# w32_icon_pixels WINDOW: the first (32x32) icon of the X window's _NET_WM_ICON.
w32_icon_pixels() {
    timeout 10 xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON |
        sed 's/^_NET_WM_ICON=//' | tr -d ' ' | tr ',' '\n' | head -n 1026 | tr '\n' ' '
}

case_window_1280() { case_window 1280 1024; }

# The title of a file name beyond ASCII: the system's UTF-16 name, lowered
# after its first letter character by character.
case_title() {
    local pid listing
    mkdir -p "$WINEPREFIX/drive_c/kf/title"
    cp "$W32_GAME" "$WINEPREFIX/drive_c/kf/title/GRÜN.exe"
    w32_launch pid "$WINEPREFIX/drive_c/kf/title/GRÜN.exe"
    w32_main_window "$pid" >/dev/null
    listing=$(w32_probe windows '\title\GRÜN.exe')
    grep 'taskbar=1' <<<"$listing" | grep -q 'class=KistenflitzApplication title=Grün$' ||
        w32_fail "taskbar entry of GRÜN.exe: expected the title Grün, got: $listing"
    w32_probe close-taskbar '\title\GRÜN.exe' >/dev/null
    w32_expect_exit "$pid" 0 10 "the taskbar entry's close command"
}

# The player's options, read as on Linux: --ppi tells the layout measure
# another number of pixels per inch, --scale sets the device scale, each
# giving the size it promises.
case_options() {
    local options size pid window
    for options in "--ppi 120=716 483" "--scale 1.5=848 572"; do
        size=${options#*=}
        # shellcheck disable=SC2086  # an option and its value
        w32_launch pid "$W32_GAME" ${options%=*}
        window=$(w32_main_window "$pid")
        w32_frame '\Kistenflitz.exe'
        [[ "$W32_CW $W32_CH" == "$size" ]] ||
            w32_fail "client area with ${options%=*}: expected $size, got $W32_CW $W32_CH"
        w32_key "$window" alt+F4
        w32_expect_exit "$pid" 0 10 "Alt+F4 with ${options%=*}"
    done
}

case_window_1024() { case_window 1024 768; }

# --- ways out on the start screen --------------------------------------

case_taskbar_close() {
    local pid
    w32_launch pid "$W32_GAME"
    w32_main_window "$pid" >/dev/null
    w32_probe close-taskbar '\Kistenflitz.exe' >/dev/null
    w32_expect_exit "$pid" 0 10 "the taskbar entry's close command"
}

case_session_end() {
    local pid answer
    w32_launch pid "$W32_GAME"
    w32_main_window "$pid" >/dev/null
    answer=$(w32_probe end-session '\Kistenflitz.exe')
    [[ "$answer" == *"query=agreed"* ]] || w32_fail "the session end's question: expected agreed, got $answer"
    w32_expect_exit "$pid" 0 10 "the end of the session"
}

# Minimised, the whole program goes to its taskbar entry and the main
# window is hidden; restored from the entry it is back where it was.
case_minimise() {
    local pid window before after listing
    w32_launch pid "$W32_GAME"
    window=$(w32_main_window "$pid")
    before=$(w32_outer "$window")
    w32_probe minimize '\Kistenflitz.exe' >/dev/null
    local deadline=$(($(w32_now_ms) + 10000))
    until listing=$(w32_probe windows '\Kistenflitz.exe') &&
        grep 'class=KistenflitzApplication' <<<"$listing" | grep -q 'iconic=1' &&
        grep 'class=KistenflitzForm' <<<"$listing" | grep -q 'visible=0'; do
        (($(w32_now_ms) < deadline)) || w32_fail "minimised: expected the entry iconic and the window hidden, got: $listing"
        sleep 0.2
    done
    w32_probe restore '\Kistenflitz.exe' >/dev/null
    deadline=$(($(w32_now_ms) + 10000))
    until listing=$(w32_probe windows '\Kistenflitz.exe') &&
        grep 'class=KistenflitzForm' <<<"$listing" | grep -q 'visible=1'; do
        (($(w32_now_ms) < deadline)) || w32_fail "restored: expected the window shown again, got: $listing"
        sleep 0.2
    done
    window=$(w32_main_window "$pid")
    after=$(w32_outer "$window")
    [[ "$after" == "$before" ]] || w32_fail "restored place: expected $before, got $after"
    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 after restoring"
}

# Maximised, the start screen's green fills the larger client area; the
# button stays where it was.
case_maximise() {
    local pid window listing shot deadline
    w32_launch pid "$W32_GAME"
    window=$(w32_main_window "$pid")
    w32_probe maximize '\Kistenflitz.exe' >/dev/null
    deadline=$(($(w32_now_ms) + 10000))
    until w32_frame '\Kistenflitz.exe' && ((W32_CW > 565 && W32_CH > 381)); do
        (($(w32_now_ms) < deadline)) || w32_fail "maximised: expected a client area larger than 565x381, got ${W32_CW}x$W32_CH"
        sleep 0.2
    done
    deadline=$(($(w32_now_ms) + 10000))
    until shot=$(w32_shot "$window" maximised) &&
        [[ "$(w32_pixel "$shot" $((W32_CW - 1)) $((W32_CH - 1)))" == 008000 ]]; do
        (($(w32_now_ms) < deadline)) ||
            w32_fail "maximised: expected green at the far corner, got $(w32_pixel "$shot" $((W32_CW - 1)) $((W32_CH - 1))) ($shot)"
        sleep 0.1
    done
    w32_expect_at_least 4000 "grey face of \"Start\" at its place" "$(w32_count "$shot" C0C0C0 202 240 161 49)"
    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 when maximised"
}

# --- the focus and the pointer while a button is held ----------------------

# A "Start" held down by Space or by the mouse comes up without a click when
# another window takes the focus; held by the mouse it shows itself up while
# the pointer is off it (also outside the window), down again when it
# returns, and clicks only on a release over it. A second game beside it is
# the other window.
case_focus() {
    local pid other window otherWindow
    # Inside Start's black focus frame: white while it stands up, grey while sunken.
    local edge="203 241" up=FFFFFF down=808080
    mkdir -p "$WINEPREFIX/drive_c/kf/held" "$WINEPREFIX/drive_c/kf/other"
    cp "$W32_GAME" "$WINEPREFIX/drive_c/kf/held/Kistenflitz.exe"
    cp "$W32_GAME" "$WINEPREFIX/drive_c/kf/other/Kistenflitz.exe"
    w32_launch pid "$WINEPREFIX/drive_c/kf/held/Kistenflitz.exe"
    window=$(w32_main_window "$pid")
    w32_launch other "$WINEPREFIX/drive_c/kf/other/Kistenflitz.exe"
    otherWindow=$(w32_main_window "$other")
    w32_probe place '\held\Kistenflitz.exe' 0 0 >/dev/null
    w32_probe place '\other\Kistenflitz.exe' 640 0 >/dev/null
    w32_frame '\held\Kistenflitz.exe'

    # w32_edge_becomes COLOUR WHAT: Start's edge pixel turns COLOUR within 10 s.
    w32_edge_becomes() {
        local deadline=$(($(w32_now_ms) + 10000)) shot
        until shot=$(w32_shot "$window" focus) && [[ "$(w32_pixel "$shot" $edge)" == "$1" ]]; do
            (($(w32_now_ms) < deadline)) || w32_fail "$2: expected $1 at Start's edge, got $(w32_pixel "$shot" $edge) ($shot)"
            sleep 0.05
        done
    }
    # w32_no_round WHAT: half a second on, the game still shows the start
    # screen. (The other game is not asked: the system sends a held key's
    # repeats to the window with the focus, which may press its "Start".)
    w32_no_round() {
        sleep 0.6
        local shot
        shot=$(w32_shot "$window" no-round)
        [[ "$(w32_pixel "$shot" 0 380)" == 008000 ]] || w32_fail "$1: a round started ($shot)"
    }
    # w32_pointer X Y [mousedown|mouseup]: the pointer to the game's client (X, Y).
    w32_pointer() {
        local x y
        read -r x y _ _ < <(w32_outer "$window")
        timeout 10 xdotool mousemove $((x + W32_FL + $1)) $((y + W32_FT + $2)) ${3:+$3 1} ||
            w32_fail "xdotool: pointer to $1,$2 ${3:-}"
    }

    # Space held on Start, then a click on the other game.
    w32_click "$window" 10 370
    w32_key "$window" Tab  # the keyboard at the game; Tab keeps the focus on the only button
    w32_sleep_ms 600  # the next click comes at once
    timeout 10 xdotool keydown space || w32_fail "xdotool keydown space"
    w32_edge_becomes $down "Space held on Start"
    w32_click "$otherWindow" 10 370
    timeout 10 xdotool keyup space || w32_fail "xdotool keyup space"
    w32_edge_becomes $up "Space held while the focus went"
    w32_no_round "Space held while the focus went"

    # Start held by the mouse, then the other game takes the focus.
    w32_sleep_ms 600
    w32_pointer 280 264 mousedown
    w32_edge_becomes $down "Start held by the mouse"
    w32_probe activate '\other\Kistenflitz.exe' >/dev/null
    w32_edge_becomes $up "Start held by the mouse while the focus went"
    w32_pointer 280 264 mouseup
    w32_no_round "Start held by the mouse while the focus went"

    # Dragged off (beside it, then out of the window), back on, off, let go.
    w32_sleep_ms 600
    w32_pointer 280 264 mousedown
    w32_edge_becomes $down "Start pressed again"
    w32_pointer 280 320
    w32_edge_becomes $up "Start with the pointer below it"
    w32_pointer 300 -60
    w32_pointer 280 265
    w32_edge_becomes $down "Start with the pointer back on it"
    w32_pointer 400 264
    w32_edge_becomes $up "Start with the pointer beside it"
    w32_pointer 400 264 mouseup
    w32_no_round "Start dragged off and let go beside it"

    # Dragged off and back, let go over it: the click.
    w32_sleep_ms 600
    w32_pointer 280 264 mousedown
    w32_pointer 280 330
    w32_edge_becomes $up "Start dragged off once more"
    w32_pointer 285 268
    w32_edge_becomes $down "Start dragged back"
    w32_pointer 285 268 mouseup
    local deadline=$(($(w32_now_ms) + 10000)) shot
    until shot=$(w32_shot "$window" dragged-back) && [[ "$(w32_pixel "$shot" 0 380)" != 008000 ]]; do
        (($(w32_now_ms) < deadline)) || w32_fail "Start dragged off and back: no round 10 s after the release ($shot)"
        sleep 0.05
    done
    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 in the round"
    w32_probe close-taskbar '\other\Kistenflitz.exe' >/dev/null
    w32_expect_exit "$other" 0 10 "the other game's close"
}

# --- the missing description ---------------------------------------------

case_without_form() {
    local pid box listing window game
    # The game beside it shows what MAINICON looks like on a taskbar entry.
    mkdir -p "$WINEPREFIX/drive_c/kf/beside"
    cp "$W32_GAME" "$WINEPREFIX/drive_c/kf/beside/Kistenflitz.exe"
    w32_launch game "$WINEPREFIX/drive_c/kf/beside/Kistenflitz.exe"
    w32_main_window "$game" >/dev/null
    w32_launch pid "$W32_WITHOUT_FORM"
    box=$(w32_probe box Kistenflitz)
    [[ "$box" == *"text=Ressource TForm1 nicht gefunden."* ]] ||
        w32_fail "error box: expected \"Ressource TForm1 nicht gefunden.\", got: $box"
    [[ "$box" == *"icon=1"* ]] || w32_fail "error box: expected the error icon, got: $box"
    # A dialog: OK alone, and only the close button in its title bar.
    [[ "$box" == *"titlebar=close"*"buttons=OK"* ]] ||
        w32_fail "error box: expected the button OK and a title bar with close only, got: $box"
    # Owned by the application window, which takes no input meanwhile.
    [[ "$box" == *"owner-enabled=0"*"owner=Kistenflitz"* ]] ||
        w32_fail "error box: expected the disabled application window as its owner, got: $box"
    # No main window, but the taskbar entry with the application title and
    # the game's icon.
    listing=$(w32_probe windows '\without-form\Kistenflitz.exe')
    [[ "$listing" != *"class=KistenflitzForm"* ]] || w32_fail "no main window was expected, got: $listing"
    grep 'taskbar=1' <<<"$listing" | grep -q 'class=KistenflitzApplication title=Kistenflitz$' ||
        w32_fail "taskbar entry: expected the application window titled Kistenflitz, got: $listing"
    local icon gameIcon
    icon=$(w32_icon_pixels "$(w32_application_window "$pid")")
    gameIcon=$(w32_icon_pixels "$(w32_application_window "$game")")
    [[ -n "$icon" && "$icon" == "$gameIcon" ]] ||
        w32_fail "taskbar entry's icon: expected the game's, got ${#icon} against ${#gameIcon} characters"
    w32_probe close-taskbar '\beside\Kistenflitz.exe' >/dev/null
    w32_expect_exit "$game" 0 10 "the game beside the box"
    # The entry's minimise command cannot hide the box: the entry's window
    # takes no commands while the box is open, so nothing is left running
    # unseen.
    w32_probe minimize-entry '\without-form\Kistenflitz.exe' >/dev/null
    # A refusal can only be seen as nothing happening: watched for a second.
    deadline=$(($(w32_now_ms) + 1000))
    while :; do
        listing=$(w32_probe windows '\without-form\Kistenflitz.exe')
        grep 'class=#32770' <<<"$listing" | grep -q 'visible=1' &&
            grep 'class=KistenflitzApplication' <<<"$listing" | grep -q 'iconic=0' ||
            w32_fail "minimise from the taskbar entry: expected the box still shown, got: $listing"
        (($(w32_now_ms) < deadline)) || break
        sleep 0.1
    done
    window=$(w32_window_named Kistenflitz)
    w32_key "$window" Return
    w32_expect_exit "$pid" 0 10 "OK in the error box"
}

# --- the file's properties -------------------------------------------------

# The version information the shell shows: the product, the project's
# version, the licence's copyright line.
case_version_info() {
    local root version copyright info
    root=$(cd "$here/../.." && pwd)
    version=$(sed -n 's/^project(Kistenflitz VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
    copyright=$(sed -n 's/^Copyright: //p' "$root/packaging/copyright" | head -n 1)
    [[ -n "$version" && -n "$copyright" ]] || w32_fail "no project version or copyright line to compare with"
    info=$(w32_probe version "Z:$W32_GAME") || w32_fail "version information: $info"
    local expected
    for expected in "language=0407 codepage=1200" "ProductName=Kistenflitz" "FileDescription=Kistenflitz" \
        "ProductVersion=$version" "FileVersion=$version" "LegalCopyright=Copyright © $copyright" \
        "CompanyName=${copyright#[0-9]* }" "InternalName=Kistenflitz" "OriginalFilename=Kistenflitz.exe"; do
        grep -qxF "$expected" <<<"$info" || w32_fail "version information: expected \"$expected\", got: $info"
    done
    [[ "$info" == *"fixed=$version."* ]] || w32_fail "fixed file version: expected $version.*, got: $info"

    # German where the resource is German text (the description, the
    # version block), neutral where it is a picture, the icon or the
    # manifest; the manifest asks for Common Controls 6 and names Windows 7
    # to 11 (10 and 11 share one identifier).
    local resources line
    resources=$(w32_probe resources "Z:$W32_GAME") || w32_fail "resources: $resources"
    for line in "type=10 name=TFORM1 language=0407" "type=16 name=1 language=0407" \
        "type=10 name=WOHNZIMMER.BMP language=0000" "type=14 name=MAINICON language=0000" \
        "type=24 name=1 language=0000"; do
        grep -qxF "$line" <<<"$resources" || w32_fail "resources: expected \"$line\", got: $resources"
    done
    [[ "$(grep -c 'language=0409' <<<"$resources")" == 0 ]] || w32_fail "resources: expected none in US English, got: $resources"
    for line in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
        '35138b9a-5d96-4fbd-8e2d-a2440225f93a' '4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38' \
        '1f676c76-80e1-4239-95bb-83d0f6d0da78' '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
        [[ "$resources" == *"$line"* ]] || w32_fail "manifest: expected $line in it, got: $resources"
    done
}

# --help and an option the program cannot use say what the Linux program
# prints, in a box (a program of the window system has no terminal), and
# end with its exit codes: 0 after the usage, 2 after a wrong option.
case_usage_box() {
    local options command expected pid box window
    for options in "--help=0" "--scale abc=2" "--ppi=2"; do
        expected=${options##*=}
        # shellcheck disable=SC2086  # an option and its value
        w32_launch pid "$W32_GAME" ${options%=*}
        box=$(w32_probe box Kistenflitz) || w32_fail "${options%=*}: no box: $box"
        # One line an option, a tab before its description, as a box
        # shows columns.
        [[ "$box" == *"Aufruf: Kistenflitz.exe [--scale S] [--ppi N]"$'\n'"--scale S"$'\t'"das Fenster"*"..."*"); sonst"* &&
            "$box" == *$'\n'"--help"$'\t'"diese Hilfe zeigen"* ]] ||
            w32_fail "${options%=*}: expected the German usage in the box, got: $box"
        [[ "$box" == *"icon=1"* && "$box" == *"buttons=OK"* ]] || w32_fail "${options%=*}: expected an icon and OK, got: $box"
        if [[ "$expected" == 2 ]]; then
            command=${options%=*}
            [[ "$box" == *"${command%% *} erwartet "*"${command##* }"* ]] || w32_fail "${options%=*}: expected the box to name what is wrong, got: $box"
        fi
        window=$(w32_window_named Kistenflitz)
        w32_key "$window" Return
        w32_expect_exit "$pid" "$expected" 5 "OK in the box of ${options%=*}"
    done
}

# --- timers inside the system's modal loops ------------------------------

# w32_expect_ticking WINDOW X Y WHAT: the client pixel, which the probe's
# timer recolours on every tick, takes three colours within 10 s: the timer
# runs. Polled, so a loaded machine only takes longer.
w32_expect_ticking() {
    local deadline=$(($(w32_now_ms) + 10000)) shot colours=() i=0
    while :; do
        shot=$(w32_shot "$1" "tick-$((i++))")
        colours+=("$(w32_pixel "$shot" "$2" "$3")")
        (($(printf '%s\n' "${colours[@]}" | sort -u | wc -l) >= 3)) && return 0
        (($(w32_now_ms) < deadline)) ||
            w32_fail "$4: expected at least 3 colours at ($2,$3) within 10 s, got: ${colours[*]}"
        sleep 0.05
    done
}

case_timer_box() {
    local pid window box distinct x y w h listing
    w32_launch pid "$W32_TIMER_BOX"
    window=$(w32_main_window "$pid")
    w32_frame '\kf_timer_box.exe'
    w32_expect_ticking "$window" 5 5 "colours of the ticking window"

    # The focused button fails: the system's box opens over the window.
    w32_key "$window" Return
    box=$(w32_probe box kf_timer_box)
    [[ "$box" == *"text=Absichtlich."* ]] || w32_fail "error box: expected \"Absichtlich.\", got: $box"
    [[ "$box" == *"titlebar=close"*"buttons=OK"* ]] ||
        w32_fail "error box: expected the button OK and a title bar with close only, got: $box"
    listing=$(w32_probe windows '\kf_timer_box.exe')
    grep 'class=KistenflitzForm' <<<"$listing" | grep -q 'enabled=0' ||
        w32_fail "the window was expected disabled while the box is open, got: $listing"
    w32_expect_ticking "$window" 5 5 "colours while the error box is open"
    w32_key "$(w32_window_named kf_timer_box)" Return
    local deadline=$(($(w32_now_ms) + 10000))
    until [[ "$(w32_probe windows '\kf_timer_box.exe' | grep 'class=KistenflitzForm')" == *"enabled=1"* ]]; do
        (($(w32_now_ms) < deadline)) || w32_fail "the window was expected enabled again after OK"
        sleep 0.1
    done

    # Dragged by its title bar: the system's move loop runs, the timer too.
    read -r x y w h < <(w32_outer "$window")
    timeout 10 xdotool mousemove $((x + w / 3)) $((y + W32_FT / 2)) mousedown 1 || w32_fail "could not press on the title bar"
    # The pauses pace the input for the system's move loop; nothing is
    # judged after them.
    sleep 0.3
    timeout 10 xdotool mousemove_relative -- 40 30
    sleep 0.3
    w32_expect_ticking "$window" 5 5 "colours while the window is dragged by its title bar"
    timeout 10 xdotool mouseup 1 || true
    local moved
    deadline=$(($(w32_now_ms) + 10000))
    until moved=$(w32_outer "$window") && [[ "$moved" != "$x $y $w $h" ]]; do
        (($(w32_now_ms) < deadline)) || w32_fail "the drag was expected to move the window from $x $y"
        sleep 0.1
    done

    # The widget layer's own modal box is a window owned by the main one,
    # which takes no input while it is open; Enter in it confirms it.
    w32_click "$window" 320 260
    local own
    own=$(w32_window_named Eigenes)
    listing=$(w32_probe windows '\kf_timer_box.exe')
    grep 'title=Eigenes' <<<"$listing" | grep -q 'visible=1 enabled=1 owned=1 taskbar=0' ||
        w32_fail "own box: expected a shown, owned window without a taskbar entry, got: $listing"
    grep 'title=Eigenes' <<<"$listing" | grep -q 'titlebar=close ' ||
        w32_fail "own box: expected a title bar with close only, got: $listing"
    grep 'title=Zeitgeber' <<<"$listing" | grep -q 'enabled=0' ||
        w32_fail "own box: expected the main window disabled, got: $listing"
    w32_key "$own" Return
    deadline=$(($(w32_now_ms) + 10000))
    until listing=$(w32_probe windows '\kf_timer_box.exe') && [[ "$listing" != *"title=Eigenes"* ]] &&
        grep 'title=Zeitgeber' <<<"$listing" | grep -q 'enabled=1'; do
        (($(w32_now_ms) < deadline)) || w32_fail "own box: expected it gone and the window enabled after Enter, got: $listing"
        sleep 0.1
    done

    # The window menu (Alt+Space) runs a modal loop of the system's too; it
    # opens over the window's top left corner.
    w32_key "$window" alt+space
    w32_expect_ticking "$window" 390 150 "colours while the window menu is open"
    timeout 10 xdotool key Escape || true

    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 in the timer probe"
}

# --- rounds ---------------------------------------------------------------

# w32_overlap AREA AREA: true when the two share a pixel.
w32_overlap() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$1"
    read -r bx by bw bh <<<"$2"
    ((ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah))
}

# w32_wait_for_greeting WINDOW NAME: polls until the farewell's green label
# shows (10 s at most); prints the shot.
w32_wait_for_greeting() {
    local deadline=$(($(w32_now_ms) + 10000)) shot
    until shot=$(w32_shot "$1" "$2") && (($(w32_count "$shot" 008000 $GREETING_AREA) > 40000)); do
        (($(w32_now_ms) < deadline)) || w32_fail "no green greeting within 10 s after \"Ende\" ($shot)"
        sleep 0.1
    done
    echo "$shot"
}

# Four games at once, so that one wait of thirty seconds serves every screen
# after it: the player (Enter, a hit where the generator puts the target,
# time-up, another round, Alt+F4 in it), one closed on the end-of-round
# screen, one left to close itself after the farewell, one closed in the
# farewell. Each runs from a folder of its own, so the shell can tell them
# apart, and stands in a corner of its own; the player comes last, so that
# the others have reached their end-of-round screens when it has.
case_rounds() {
    local games=(idle farewell leaver player) corners=("640 0" "0 520" "640 520" "0 0") index game
    declare -A pid window startedMs
    for index in "${!games[@]}"; do
        game=${games[$index]}
        mkdir -p "$WINEPREFIX/drive_c/kf/$game"
        cp "$W32_GAME" "$WINEPREFIX/drive_c/kf/$game/Kistenflitz.exe"
        w32_launch "pid[$game]" "$WINEPREFIX/drive_c/kf/$game/Kistenflitz.exe"
        window[$game]=$(w32_main_window "${pid[$game]}")
        w32_probe place "\\$game\\Kistenflitz.exe" ${corners[$index]} >/dev/null
        # Started while it is the newest window and has the keyboard focus.
        w32_key "${window[$game]}" Return
        startedMs[$game]=$(w32_now_ms)
    done
    w32_frame '\player\Kistenflitz.exe'

    # Enter pressed the focused "Start": the photo covers the green.
    local w=${window[player]} shot deadline
    deadline=$(($(w32_now_ms) + 10000))
    # Kept as the counter's "0" when no target covers it.
    until shot=$(w32_shot "$w" round) && [[ "$(w32_pixel "$shot" 0 380)" != 008000 ]] &&
        (($(w32_count "$shot" $TARGET $COUNTER_AREA) == 0)); do
        (($(w32_now_ms) < deadline)) || w32_fail "no round with a free counter within 10 s after Enter ($shot)"
        sleep 0.1
    done

    # The target stands where the generator, seeded with the calendar
    # second, puts it; a click there in a later second is a hit. The click
    # comes early in its second with nothing slow before it.
    local second x y x2 y2 before after box expected
    w32_sleep_into_second 200
    second=$(date +%s)
    before=$(w32_shot "$w" aim)
    read -r x y < <(w32_predict "$second" 520 360)
    box=$(w32_colour_box "$before" $TARGET $((x - 8)) $((y - 8)) 66 53)
    expected=$(w32_expected_box "$x" "$y" 50 37)
    [[ "$box" == "$expected" ]] || w32_fail "first view of the target: expected its backdrop at $expected, got $box ($before)"
    # A second in which neither the target nor the candle it leaves covers
    # the counter, whose "0" is compared after "Nochmal".
    local target=$((second + 1))
    while read -r x y < <(w32_predict "$target" 520 360) && w32_overlap "$x $y 50 45" "$COUNTER_AREA"; do
        ((++target))
    done
    w32_sleep_ms $((target * 1000 + 150 - $(date +%s%3N)))
    second=$(date +%s)
    [[ "$second" == "$target" ]] || w32_fail "woke in second $second, expected $target"
    w32_click "$w" $((x + 25)) $((y + 18))
    [[ "$(date +%s)" == "$second" ]] || w32_fail "the click came after its second; the target may have jumped"
    # The hit passes the turn to the second view, which stands where the
    # generator puts it in the second of the shot, over the candle left
    # where the first stood; the counter shows it unless that view covers it.
    local shotSecond deadline
    deadline=$(($(w32_now_ms) + 2000))
    while :; do
        shotSecond=$(date +%s)
        after=$(w32_shot "$w" hit)
        if [[ "$(date +%s)" == "$shotSecond" ]]; then
            read -r x2 y2 < <(w32_predict "$shotSecond" 500 340)
            box=$(w32_colour_box "$after" $TARGET $((x2 - 8)) $((y2 - 8)) 86 68)
            expected=$(w32_expected_box "$x2" "$y2" 70 52)
            [[ "$box" == "$expected" ]] && break
        fi
        (($(w32_now_ms) < deadline)) ||
            w32_fail "second view of the target after the click at $((x + 25)),$((y + 18)): expected its backdrop at $expected, got $box ($after)"
        sleep 0.1
    done
    if ! w32_overlap "$x2 $y2 70 52" "$COUNTER_AREA"; then
        w32_expect_at_least 30 "changed counter pixels after the hit" "$(w32_differ "$before" "$after" $COUNTER_AREA)"
        w32_expect_at_least 30 "the counter's red digit after the hit" "$(w32_red "$after" $COUNTER_AREA)"
    fi
    local candleGreen
    candleGreen=$(w32_count "$after" $TARGET "$x" "$y" 25 37)
    if ! w32_overlap "$x $y 25 37" "$x2 $y2 70 52"; then
        w32_expect_at_most 0 "target backdrop left in the candle at $x,$y" "$candleGreen"
    fi

    # Time-up, thirty seconds after Enter: "fertig!" and the two buttons.
    w32_sleep_ms $((startedMs[player] + 29000 - $(w32_now_ms)))
    local over elapsed
    deadline=$((startedMs[player] + 33000))
    until over=$(w32_shot "$w" time-up) && (($(w32_count "$over" C0C0C0 $NOCHMAL_AREA) > 4000)); do
        (($(w32_now_ms) < deadline)) || w32_fail "no end-of-round buttons 33 s after Enter ($over)"
        sleep 0.1
    done
    elapsed=$(($(w32_now_ms) - startedMs[player]))
    ((elapsed >= 29500)) || w32_fail "round ended early: expected 30000 ms after Enter, got $elapsed ms"
    w32_expect_at_least 150 "red \"fertig!\" pixels" "$(w32_red "$over" $FERTIG_AREA)"
    w32_expect_at_least 4000 "grey face of \"Ende\"" "$(w32_count "$over" C0C0C0 $ENDE_AREA)"

    # "Ende": the greeting, and the program closes itself five seconds later.
    w32_click "${window[farewell]}" 198 232
    local endeMs greeting
    endeMs=$(w32_now_ms)
    greeting=$(w32_wait_for_greeting "${window[farewell]}" farewell)
    w32_expect_at_least 1500 "red greeting pixels" "$(w32_red "$greeting" $GREETING_AREA)"
    # Not before the close timer's 5 s; a loaded machine may take a while longer.
    w32_expect_exit "${pid[farewell]}" 0 15 "the farewell"
    elapsed=$(($(w32_now_ms) - endeMs))
    ((elapsed >= 4000 && elapsed <= 12000)) || w32_fail "end after \"Ende\": expected about 5000 ms, got $elapsed ms"

    # Alt+F4 in the farewell and on the end-of-round screen. A click on the
    # photo, which does nothing, gives each window the keyboard.
    w32_click "${window[leaver]}" 198 232
    w32_wait_for_greeting "${window[leaver]}" leaver >/dev/null
    w32_click "${window[leaver]}" 10 370
    w32_key "${window[leaver]}" alt+F4
    # Well before the close timer, which would end it too.
    w32_expect_exit "${pid[leaver]}" 0 3 "Alt+F4 in the farewell"
    w32_click "${window[idle]}" 10 370
    w32_key "${window[idle]}" alt+F4
    w32_expect_exit "${pid[idle]}" 0 10 "Alt+F4 on the end-of-round screen"

    # "Nochmal": the count is "0" again, as right after Start.
    w32_click "$w" 366 232
    local again
    deadline=$(($(w32_now_ms) + 10000))
    until again=$(w32_shot "$w" again) && (($(w32_count "$again" C0C0C0 $NOCHMAL_AREA) < 100)) &&
        (($(w32_differ "$shot" "$again" $COUNTER_AREA) == 0)); do
        (($(w32_now_ms) < deadline)) || w32_fail "no new round with the count at 0 within 10 s after \"Nochmal\" ($again)"
        sleep 0.1
    done
    w32_key "$w" alt+F4
    w32_expect_exit "${pid[player]}" 0 10 "Alt+F4 in a round"
}

# --- a dense screen ---------------------------------------------------------

# w32_at15 LOGICAL: the device pixel of a logical edge at a scale of 1.5.
w32_at15() { echo $((($1 * 3 + 1) / 2)); }
# w32_area15 X Y W H: a logical area's device pixels at 1.5, as "X Y W H".
w32_area15() {
    local left top
    left=$(w32_at15 "$1")
    top=$(w32_at15 "$2")
    echo "$left $top $(($(w32_at15 $(($1 + $3))) - left)) $(($(w32_at15 $(($2 + $4))) - top))"
}

# At 144 DPI (150 %) the window is the same window at 1.5 device pixels a
# logical pixel: the client is 848 x 572, centred by its outer size; the
# parcel is drawn at 1.5 times its size, where its hit box is, and a click
# on it counts. W32_SCREENSHOTS, when set, gets a picture of the window.
case_scale_150() {
    local pid window x y w h shot second box expected
    w32_launch pid "$W32_GAME"
    window=$(w32_main_window "$pid")
    w32_frame '\Kistenflitz.exe'
    [[ "$W32_CW $W32_CH" == "848 572" ]] || w32_fail "client area at 150 %: expected 848 572, got $W32_CW $W32_CH"
    read -r x y w h < <(w32_outer "$window")
    [[ "$x $y" == "$(((1280 - w) / 2)) $(((1024 - h) / 2))" ]] ||
        w32_fail "place at 150 %: expected $(((1280 - w) / 2)) $(((1024 - h) / 2)), got $x $y"
    shot=$(w32_shot "$window" scale-start)
    for corner in "0 0" "847 0" "0 571" "847 571"; do
        [[ "$(w32_pixel "$shot" $corner)" == 008000 ]] ||
            w32_fail "start screen corner $corner at 150 %: expected 008000, got $(w32_pixel "$shot" $corner) ($shot)"
    done
    w32_expect_at_least 6750 "black instruction pixels at 150 %" "$(w32_count "$shot" 000000 0 30 848 270)"
    w32_expect_at_least 9000 "grey face of \"Start\" at 150 %" "$(w32_count "$shot" C0C0C0 $(w32_area15 202 240 161 49))"

    w32_key "$window" Return
    local deadline=$(($(w32_now_ms) + 10000))
    until shot=$(w32_shot "$window" scale-round) && [[ "$(w32_pixel "$shot" 0 571)" != 008000 ]]; do
        (($(w32_now_ms) < deadline)) || w32_fail "no round within 10 s after Enter at 150 % ($shot)"
        sleep 0.1
    done
    # The parcel's green backdrop fills its hit box at 1.5 times: 75 x 56
    # device pixels where the generator puts it in logical ones.
    w32_sleep_into_second 200
    second=$(date +%s)
    shot=$(w32_shot "$window" scale-aim)
    read -r x y < <(w32_predict "$second" 520 360)
    read -r bx by bw bh < <(w32_area15 "$x" "$y" 50 37)
    box=$(w32_colour_box "$shot" $TARGET $((bx - 12)) $((by - 12)) $((bw + 24)) $((bh + 24)))
    expected=$(w32_expected_box $bx $by $bw $bh)
    [[ "$(date +%s)" == "$second" && "$box" == "$expected" ]] ||
        w32_fail "the parcel at 150 %: expected its backdrop at $expected, got $box ($shot)"
    # A click on it counts: the counter's digit changes.
    local counter after
    counter=$(w32_area15 504 0 57 49)
    w32_sleep_into_second 150
    second=$(date +%s)
    read -r x y < <(w32_predict "$second" 520 360)
    read -r bx by bw bh < <(w32_area15 "$x" "$y" 50 37)
    w32_click "$window" $((bx + bw / 2)) $((by + bh / 2))
    deadline=$(($(w32_now_ms) + 10000))
    until after=$(w32_shot "$window" scale-hit) && (($(w32_differ "$shot" "$after" $counter) >= 60)); do
        (($(w32_now_ms) < deadline)) || w32_fail "a click on the parcel at 150 % changed no counter pixel ($after)"
        sleep 0.1
    done
    if [[ -n "${W32_SCREENSHOTS:-}" ]]; then
        timeout 10 import -window "$window" "png:$W32_TMP/window-150.png" &&
            "$W32_CONVERT" "$W32_TMP/window-150.png" -strip "$W32_SCREENSHOTS/at-150.png"
    fi
    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 at 150 %"
}

# Told of a monitor of 192 DPI, as a window dragged there is, the window
# takes the suggested rectangle and repaints at 2: its client 1130 x 762,
# "Start" at its doubled place, where a click starts the round.
case_dpi_change() {
    local pid window shot deadline
    w32_launch pid "$W32_DPI_CHANGE"
    window=$(w32_main_window "$pid")
    deadline=$(($(w32_now_ms) + 15000))
    until w32_frame '\dpi-change\Kistenflitz.exe' && [[ "$W32_CW $W32_CH" == "1130 762" ]]; do
        (($(w32_now_ms) < deadline)) || w32_fail "after the change to 192 DPI: expected a client of 1130 762, got $W32_CW $W32_CH"
        sleep 0.2
    done
    deadline=$(($(w32_now_ms) + 10000))
    until shot=$(w32_shot "$window" dpi-change) && [[ "$(w32_pixel "$shot" 1129 761)" == 008000 ]] &&
        (($(w32_count "$shot" C0C0C0 404 480 322 98) >= 16000)); do
        (($(w32_now_ms) < deadline)) ||
            w32_fail "at 192 DPI: expected the start screen at twice its size, \"Start\" at 404,480 ($shot)"
        sleep 0.1
    done
    w32_click "$window" 564 528
    deadline=$(($(w32_now_ms) + 10000))
    until shot=$(w32_shot "$window" dpi-change-round) && [[ "$(w32_pixel "$shot" 0 761)" != 008000 ]]; do
        (($(w32_now_ms) < deadline)) || w32_fail "at 192 DPI: a click on \"Start\" started no round ($shot)"
        sleep 0.1
    done
    w32_key "$window" alt+F4
    w32_expect_exit "$pid" 0 10 "Alt+F4 after the change of density"
}

# --- the run --------------------------------------------------------------

# Cases by the screen they need (its size, and its DPI after an @); the
# prefix's programs end between screens, so that every process starts on
# the new one.
screens=("1280x1024" "1024x768" "1280x1024@144")
declare -A onScreen=(
    [1280x1024]="version_info usage_box options title window_1280 without_form timer_box focus taskbar_close session_end minimise maximise dpi_change rounds"
    [1024x768]="window_1024"
    [1280x1024@144]="scale_150"
)
wanted=("$@")
w32_log "making a fresh prefix in $W32_TMP"
w32_make_prefix
passed=0
failed=0
for screen in "${screens[@]}"; do
    if [[ "$screen" == *@* ]]; then w32_set_dpi "${screen#*@}"; else w32_set_dpi 96; fi
    w32_start_xvfb "${screen%@*}"
    for name in ${onScreen[$screen]}; do
        if ((${#wanted[@]} > 0)) && [[ " ${wanted[*]} " != *" $name "* ]]; then continue; fi
        startMs=$(w32_now_ms)
        if (set -euo pipefail; "case_$name"); then
            ((++passed))
            w32_log "$name: passed ($(($(w32_now_ms) - startMs)) ms)"
        else
            ((++failed))
            w32_log "$name: FAILED"
            w32_end_wine  # what the case left running
        fi
    done
    w32_end_wine
done
echo "wine: $passed passed, $failed failed"
((failed == 0))
