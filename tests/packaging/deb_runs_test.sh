#!/usr/bin/env bash
# The program from the unpacked package, in the test's display: its window's
# class is the one the menu entry names, it shows the start screen, and a
# close request ends it with exit status 0. Skips (77) without a display.
set -euo pipefail
out=$1
export KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
if [[ -z "${DISPLAY:-}" ]]; then
    echo "packaged program: no DISPLAY, skipped"
    exit 77
fi
e2e=$(dirname "$0")/../e2e
source "$e2e/lib.sh"
source "$e2e/game.sh"
export DBUS_SESSION_BUS_ADDRESS=disabled:
trap 'status=$?; kf_kill_games; e2e_keep_on_failure $status' EXIT

deb=$(ls "$out"/*.deb)
root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root" || e2e_fail "dpkg-deb could not unpack $deb"
export KF_GAME=$root/usr/games/kistenflitz
desktop=$(ls "$root"/usr/share/applications/*.desktop)
expected_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n "$expected_class" ]] || e2e_fail "no StartupWMClass in $desktop"

kf_launch pid
window=$(e2e_find_window "$pid" 10)
# WM_CLASS holds the instance name and then the class.
wm_class=$(timeout 10 xprop -id "$window" WM_CLASS)
[[ "$wm_class" == *", \"$expected_class\"" ]] ||
    e2e_fail "window class: expected \"$expected_class\" as the menu entry's StartupWMClass says, got: $wm_class"
name=$(timeout 10 xdotool getwindowname "$window")
[[ "$name" == Kistenflitz ]] || e2e_fail "caption: expected Kistenflitz, got $name"

e2e_wait_for_pixel "$window" 0 0 008000 5000
shot=$(e2e_capture "$window" start)
kf_expect_pixel "start screen corner" "$shot" 564 380 008000
kf_expect_at_least 300 "black text pixels in the top rows" count "$shot" 000000 0 0 565 50
kf_expect_at_least 4000 "grey face pixels of the Start button" count "$shot" C0C0C0 202 240 161 49

kf_close_and_expect_exit "$pid" "$window" "the start screen of the packaged program"
echo "packaged program: passed"
