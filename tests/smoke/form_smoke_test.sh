#!/usr/bin/env bash
# The widget layer in a real window: a form of its own class read from its
# description, its stretched picture, a button click whose handler hides the
# picture and a second that shows it again, the error box of a failing
# handler (timers tick and the window repaints behind it, clicks on the window
# are lost, Return confirms it), and a window manager's close request that
# ends the program with 0. Skips (77) without a display.
program=$1
export KF_SEND_CLOSE=$2 KF_SHOT_PROBE=$3
source "$(dirname "$0")/../e2e/lib.sh"
e2e_begin "form smoke"

"$program" </dev/null >"$E2E_TMP/program.log" 2>&1 &
E2E_PID=$!
window=$(e2e_find_window "$E2E_PID" 10)
name=$(timeout 10 xdotool getwindowname "$window")
[[ "$name" == Formprobe ]] || e2e_fail "caption: expected Formprobe, got $name"
size=$(e2e_client_size "$window")
[[ "$size" == "240 120" ]] || e2e_fail "client size: expected 240 120, got $size"

# The 40x30 picture stretched to 60x45 at (20,20): its yellow top-left
# quarter, its blue rest, the form's green around it, the button's face.
yellow="30 28" blue="70 58"
e2e_wait_for_pixel "$window" 5 5 008000 5000
e2e_wait_for_pixel "$window" $yellow FFCC00 1000
e2e_wait_for_pixel "$window" $blue 3366CC 1000
shown=$(e2e_capture "$window" shown)
got=$(e2e_probe count "$shown" 3366CC 20 20 60 45)
((got > 1500 && got < 2100)) ||
    e2e_fail "blue picture pixels in 20,20 60x45: expected 1500..2100 (the picture less its yellow quarter), got $got ($(e2e_png "$shown"))"
got=$(e2e_probe count "$shown" C0C0C0 120 40 100 40)
((got > 2000)) || e2e_fail "grey button face pixels: expected more than 2000, got $got ($(e2e_png "$shown"))"

e2e_click_apart "$window" 170 60
e2e_wait_for_pixel "$window" $yellow 008000 5000
e2e_wait_for_pixel "$window" $blue 008000 1000
hidden=$(e2e_capture "$window" hidden)
got=$(e2e_probe count "$hidden" 008000 20 20 60 45)
((got == 2700)) || e2e_fail "green where the hidden picture was: expected 2700, got $got ($(e2e_png "$hidden"))"

e2e_click_apart "$window" 170 60
e2e_wait_for_pixel "$window" $yellow FFCC00 5000
e2e_wait_for_pixel "$window" $blue 3366CC 1000

# A failing handler: the error box, captioned with the application title,
# over the window and transient for it.
e2e_click_apart "$window" 170 99
box=$(e2e_find_window_by_title kf_form_smoke 5000)
transient=$(timeout 10 xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | awk '{print $NF}')
((transient == window)) || e2e_fail "the box is transient for $transient, expected the window $window"
hints=$(timeout 10 xprop -id "$box" _NET_WM_STATE _NET_WM_WINDOW_TYPE 2>/dev/null)
[[ "$hints" == *_NET_WM_STATE_MODAL* && "$hints" == *_NET_WM_WINDOW_TYPE_DIALOG* ]] ||
    e2e_fail "the box: expected a modal dialog for the window manager, got: $hints"
e2e_wait_for_pixel "$box" 28 15 D42020 5000  # the red disc of its icon
boxshot=$(e2e_capture "$box" error-box)
got=$(e2e_probe count "$boxshot" C0C0C0 0 0 60 10)
((got == 600)) || e2e_fail "the box's grey face along its top: expected 600 pixels, got $got ($(e2e_png "$boxshot"))"
cp "$(e2e_png "$boxshot")" "${KF_FORM_SMOKE_SHOTS:-$E2E_TMP}/error-box.png" 2>/dev/null || true
# Behind it the timer goes on turning the strip yellow and red.
seen=
for _ in $(seq 1 40); do
    seen+=" $(e2e_pixel_at "$window" 10 90)"
    [[ "$seen" == *FFFF00* && "$seen" == *FF0000* ]] && break
    sleep 0.05
done
[[ "$seen" == *FFFF00* && "$seen" == *FF0000* ]] ||
    e2e_fail "the strip behind the box: expected yellow and red in turn, saw$seen"
# A click on the window while the box is open is lost.
timeout 10 xdotool mousemove --window "$window" 170 60 click 1 || e2e_fail "xdotool could not click"
e2e_press_key "$box" Return
e2e_wait_window_gone "$box" 5000
e2e_wait_for_pixel "$window" $yellow FFCC00 1000

e2e_send_close "$window"
status=0
e2e_wait_exit "$E2E_PID" 5 || status=$?
E2E_PID=
[[ "$status" == 0 ]] || e2e_fail "exit status after the close request: expected 0, got $status ($(cat "$E2E_TMP/program.log"))"
echo "form smoke: passed"
