#!/usr/bin/env bash
# Runs the game side by side with the bare SDL baseline (bench/bare_baseline.cpp)
# and the bare Xlib floor (bench/bare_xlib.cpp) in private Xvfb servers without
# a window manager, and prints what the game costs as a ratio of each: start to
# first frame (wall clock and processor time), X round trips and connections
# before the first frame, peak memory (VmHWM) after a round at the scale
# asked for and at scale 2, CPU over a 30-s round, system calls per second on
# the start screen and in a round, pushes, rectangles and pixels per jump.
# The game is the package build (preset package: Release, -z relro -z now,
# as installed); the bench programs come from the default preset. The bare
# programs run as written and with XCOMPOSEFILE=/dev/null ("/nc"), which the
# game sets for itself: like for like is against the /nc column.
#   bench/compare.sh [--startups N] [--scale S] [--cpus LIST] [--trips]
#     --startups N  start-ups per program for the medians (5)
#     --scale S     the device scale of the main comparison (1), as on a
#                   desktop at S * 100 %; the peak-memory row at scale 2 is
#                   always measured beside it, on a second server
#     --cpus LIST   pins every program to these cores (taskset -c, e.g. 0,1)
#     --trips       also prints, per program, the requests each round trip
#                   before the first frame waited for
# The system calls by name and the round trips per program are kept in
# build/default/bench/compare/. Installs what it needs (Xvfb, xdotool,
# strace, xtrace) from tools/install-deps.sh; takes about two minutes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

startups=5
scale=1
cpus=
show_trips=0
while (($#)); do
    case "$1" in
        --startups) startups=${2:?--startups needs a number}; shift ;;
        --scale) scale=${2:?--scale needs a number}; shift ;;
        --cpus) cpus=${2:?--cpus needs a list of cores, e.g. 0,1}; shift ;;
        --trips) show_trips=1 ;;
        -h|--help) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 0 ;;
        *) echo "compare.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
source tools/install-deps.sh
kf_install_missing "${KF_TEST_PACKAGES[@]}"
for tool in cmake Xvfb xdotool strace xtrace taskset awk; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing (tools/install-deps.sh lists it)" >&2; exit 1; }
done

cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target kf_bare_baseline kf_bare_xlib kf_launch_probe kf_jump_cost \
    >/dev/null
cmake --preset package >/dev/null
cmake --build --preset package -j"$(nproc)" --target kistenflitz >/dev/null
game=build/package/app/kistenflitz
bare=build/default/bench/kf_bare_baseline
xlib=build/default/bench/kf_bare_xlib
probe=build/default/bench/kf_launch_probe
for program in "$game" "$bare" "$xlib" "$probe"; do
    [[ -x $program ]] || { echo "compare.sh: $program was not built (SDL2_ttf or libx11 missing?)" >&2; exit 1; }
done
if [[ -n $cpus ]]; then
    # This shell and everything it starts from here on: the programs, the
    # probe, the tracers and the X server.
    taskset -cp "$cpus" $$ >/dev/null
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-compare.XXXXXX")
keep=build/default/bench/compare
mkdir -p "$keep"
pids=()
xvfbs=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${xvfbs[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [[ -n ${fake_lock:-} ]] && rm -f "$fake_lock" "/tmp/.X11-unix/X${fake_lock#/tmp/.X}" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# scaled V [S]: V logical pixels in device pixels at the scale.
scaled() { awk -v v="$1" -v s="${2:-$scale}" 'BEGIN {printf "%d", int(v * s + 0.5)}'; }
# Display 0 holds the comparison at the scale asked for, display 1 the one
# at scale 2 (two servers: SDL opens every window on the first screen of a
# server). On each the game is centred, the baseline at the top left and the
# baseline without Compose table at the top right: wide enough that no
# window covers another, as an exposed window would repaint and skew the
# figures.
screen_size() {
    local w h
    w=$(scaled 565 "$1") h=$(scaled 381 "$1")
    echo "$((w * 3 + 40 > 2560 ? w * 3 + 40 : 2560))x$((h + 100 > 1024 ? h + 100 : 1024))"
}
declare -a display screen
for server in 0 1; do
    s=$scale; ((server == 1)) && s=2
    screen[server]=$(screen_size "$s")
    Xvfb -screen 0 "${screen[server]}x24" -nolisten tcp -displayfd 3 3>"$tmp/display$server" \
        2>"$tmp/xvfb$server.log" &
    xvfbs+=($!)
    for _ in $(seq 200); do [[ -s "$tmp/display$server" ]] && break; sleep 0.05; done
    [[ -s "$tmp/display$server" ]] || { echo "compare.sh: Xvfb did not start: $(cat "$tmp/xvfb$server.log")" >&2; exit 1; }
    display[server]=":$(tr -d '[:space:]' <"$tmp/display$server")"
done
export DISPLAY="${display[0]}"
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The programs: title of the window the probe waits for, then the command.
# "nc" runs the bare programs with XCOMPOSEFILE=/dev/null.
declare -A title=([game]=Kistenflitz [base]=kf-bare-baseline [base-nc]=kf-bare-baseline
                  [xlib]=kf-bare-xlib [xlib-nc]=kf-bare-xlib)
# command NAME SCALE X: the command line of the program (X: where a bare
# program's window goes, the game centres its own).
command_of() {
    case "$1" in
        # At scale 1 as a desktop starts it, without options: the game then
        # reads Xft.dpi itself, which is part of its start.
        game) if [[ $2 == 1 ]]; then echo "$game"; else echo "$game" --scale "$2"; fi ;;
        base) echo "$bare" "$2" "$3" 0 ;;
        base-nc) echo env XCOMPOSEFILE=/dev/null "$bare" "$2" "$3" 0 ;;
        xlib) echo "$xlib" "$2" "$3" 0 ;;
        xlib-nc) echo env XCOMPOSEFILE=/dev/null "$xlib" "$2" "$3" 0 ;;
    esac
}
programs=(game base base-nc xlib xlib-nc)

# launch NAME [SCALE [X [WRAPPER...]]]: starts it, waits for its first green
# frame at client pixel (2, 2); prints "PID MS" (PID of the wrapper if any).
launch() {
    local name=$1 s=${2:-$scale} x=${3:-0}
    # shellcheck disable=SC2046  # the command line is split on purpose
    "$probe" "${title[$name]}" 008000 2 2 "${@:4}" $(command_of "$name" "$s" "$x")
}
# stop PID: ends a program the probe started (not a child of this shell),
# and what it started in turn (the program under env or xtrace).
stop() {
    local status
    for status in $(grep -l "^PPid:[[:space:]]*$1\$" /proc/[0-9]*/status 2>/dev/null); do
        status=${status#/proc/}; stop "${status%/status}"
    done
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    kill -KILL "$1" 2>/dev/null || true
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b <= 0) print "-"; else printf "%.2f", a / b}'; }
# CPU time of all threads in ms, from the scheduler's nanosecond count.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%.1f", ns / 1e6}'; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
# syscalls_per_s PID SECONDS NAME: every system call of all its threads;
# the table by call is kept in build/default/bench/compare/NAME.txt.
syscalls_per_s() {
    local table="$keep/$3.txt"
    timeout -s INT "$2" strace -c -f -p "$1" -o "$table" 2>/dev/null || true
    awk -v s="$2" '$NF == "total" {print $4 / s}' "$table"
}
# click SCREEN WINDOW X Y
click() { DISPLAY="${display[$1]}" xdotool mousemove --window "$2" "$3" "$4" click 1; }

echo "Start to first frame, median of $startups start-ups"
# The processor time is read the moment the probe has seen the frame.
for _ in $(seq "$startups"); do
    for name in "${programs[@]}"; do
        pid=
        read -r pid ms < <(launch "$name") || true
        [[ -n ${pid:-} ]] || { echo "compare.sh: $name showed no first frame" >&2; exit 1; }
        pids+=("$pid")
        cpu_ms "$pid" >>"$tmp/cpu-start-$name"; echo >>"$tmp/cpu-start-$name"
        echo "$ms" >>"$tmp/start-$name"
        stop "$pid"
    done
done
declare -A start cpu_start
for name in "${programs[@]}"; do
    start[$name]=$(median <"$tmp/start-$name")
    cpu_start[$name]=$(median <"$tmp/cpu-start-$name")
done

echo "X round trips before the first frame, through xtrace"
# A free display number for xtrace's fake display, held by a lock file of
# ours as an X server holds its own, so that no server started meanwhile
# with -displayfd takes it.
fake_display() {
    local n
    for n in $(seq 500 999); do
        [[ -e /tmp/.X11-unix/X$n ]] && continue
        if (set -o noclobber; echo "$$" >"/tmp/.X$n-lock") 2>/dev/null; then
            fake_lock=/tmp/.X$n-lock
            fake=":$n"
            return
        fi
    done
    echo "compare.sh: no free display number for xtrace" >&2; exit 1
}
declare -A trips connections
for name in "${programs[@]}"; do
    trace="$keep/xtrace-$name.txt"
    rm -f "$trace"
    fake_display
    pid=
    read -r pid _ < <(launch "$name" "$scale" 0 xtrace -n -o "$trace" -d "$DISPLAY" -D "$fake" -- \
        2>"$keep/xtrace-$name.log") || true
    [[ -n $pid ]] || { echo "compare.sh: no frame of $name under xtrace: $(cat "$keep/xtrace-$name.log")" >&2; exit 1; }
    pids+=("$pid")
    stop "$pid"
    # xtrace leaves its socket behind when it is ended.
    rm -f "/tmp/.X11-unix/X${fake#:}" "$fake_lock"
    fake_lock=
    read -r "trips[$name]" "connections[$name]" < <(awk -f bench/round_trips.awk "$trace")
    awk -v list=1 -f bench/round_trips.awk "$trace" | tail -n +2 >"$keep/round-trips-$name.txt"
done

echo "All running: 10 s on the start screen, a 30-s round, 10 s of another round (also at scale 2)"
# Display 0: game, baseline, baseline without Compose table at the scale
# asked for; display 1 the same at scale 2, for its peak memory.
declare -A pid_of window_of
round_programs=(game base base-nc)
for server in 0 1; do
    s=$scale; ((server == 1)) && s=2
    width=${screen[server]%x*}
    for name in "${round_programs[@]}"; do
        x=0; [[ $name == base-nc ]] && x=$((width - $(scaled 565 "$s")))
        pid=
        read -r pid _ < <(DISPLAY="${display[server]}" launch "$name" "$s" "$x") || true
        [[ -n $pid ]] || { echo "compare.sh: $name at scale $s showed no first frame" >&2; exit 1; }
        pids+=("$pid")
        pid_of[$name.$server]=$pid
        window_of[$name.$server]=$(DISPLAY="${display[server]}" xdotool search --sync --pid "$pid" | head -n 1)
    done
done
sleep 1
tracers=()
for name in "${round_programs[@]}"; do
    syscalls_per_s "${pid_of[$name.0]}" 10 "start-screen-$name" >"$tmp/idle-$name" & tracers+=($!)
done
wait "${tracers[@]}"
declare -A idle round cpu_round peak peak2
for name in "${round_programs[@]}"; do idle[$name]=$(<"$tmp/idle-$name"); done

# every_click X Y: the same click in every window on both displays.
every_click() {
    local name server
    for server in 0 1; do
        s=$scale; ((server == 1)) && s=2
        for name in "${round_programs[@]}"; do
            click "$server" "${window_of[$name.$server]}" "$(scaled "$1" "$s")" "$(scaled "$2" "$s")"
        done
    done
}
every_click 282 264  # "Start"
for name in "${round_programs[@]}"; do cpu_round[$name]=$(cpu_ms "${pid_of[$name.0]}"); done
sleep 29.5
for name in "${round_programs[@]}"; do
    cpu_round[$name]=$(awk -v a="${cpu_round[$name]}" -v b="$(cpu_ms "${pid_of[$name.0]}")" \
        'BEGIN {printf "%.1f", b - a}')
done
sleep 1.5                     # time is up: "Nochmal" shows
every_click 366 232  # "Nochmal"
sleep 0.5
tracers=()
for name in "${round_programs[@]}"; do
    syscalls_per_s "${pid_of[$name.0]}" 10 "round-$name" >"$tmp/round-$name" & tracers+=($!)
done
wait "${tracers[@]}"
for name in "${round_programs[@]}"; do
    round[$name]=$(<"$tmp/round-$name")
    peak[$name]=$(peak_kib "${pid_of[$name.0]}")
    peak2[$name]=$(peak_kib "${pid_of[$name.1]}")
done
for key in "${!pid_of[@]}"; do stop "${pid_of[$key]}"; done

# Pushes and pixels of a jump: the game's counted through the headless seam;
# the baseline's follow from its code: one update of the old and the new
# 50 x 37 place, scaled.
read -r pushes_game rects_game pixels_game < <(build/default/bench/kf_jump_cost "$scale")
pixels_bare=$((2 * $(scaled 50) * $(scaled 37)))

printf '\nAt scale %s: the window %s x %s device pixels%s\n' "$scale" "$(scaled 565)" "$(scaled 381)" \
    "${cpus:+, on cores $cpus}"
echo "base: bench/bare_baseline (SDL2, SDL2_ttf, fontconfig); xlib: bench/bare_xlib (the floor);"
echo "/nc: run with XCOMPOSEFILE=/dev/null, as the game runs itself; x: the game's ratio to that column"
printf '\n%-34s %9s %9s %9s %9s %9s %8s %8s %8s\n' "" game base base/nc xlib xlib/nc "x base" "x b/nc" "x xl/nc"
# row LABEL GAME BASE BASE-NC XLIB XLIB-NC (a missing figure is "-")
row() {
    printf '%-34s %9s %9s %9s %9s %9s %8s %8s %8s\n' "$1" "$2" "$3" "$4" "$5" "$6" \
        "$(ratio "$2" "$3")" "$(ratio "$2" "$4")" "$(ratio "$2" "$6")"
}
row "start to first frame (ms)" "${start[game]}" "${start[base]}" "${start[base-nc]}" "${start[xlib]}" \
    "${start[xlib-nc]}"
row "CPU to first frame (ms)" "${cpu_start[game]}" "${cpu_start[base]}" "${cpu_start[base-nc]}" \
    "${cpu_start[xlib]}" "${cpu_start[xlib-nc]}"
row "X round trips before first frame" "${trips[game]}" "${trips[base]}" "${trips[base-nc]}" "${trips[xlib]}" \
    "${trips[xlib-nc]}"
row "X connections before first frame" "${connections[game]}" "${connections[base]}" "${connections[base-nc]}" \
    "${connections[xlib]}" "${connections[xlib-nc]}"
row "peak memory after a round (KiB)" "${peak[game]}" "${peak[base]}" "${peak[base-nc]}" - -
row "  the same at scale 2 (KiB)" "${peak2[game]}" "${peak2[base]}" "${peak2[base-nc]}" - -
row "CPU over a 30-s round (ms)" "${cpu_round[game]}" "${cpu_round[base]}" "${cpu_round[base-nc]}" - -
row "system calls/s, start screen" "${idle[game]}" "${idle[base]}" "${idle[base-nc]}" - -
row "system calls/s, in a round" "${round[game]}" "${round[base]}" "${round[base-nc]}" - -
row "pushes per jump" "$pushes_game" 1 1 - -
row "rectangles per jump" "$rects_game" 2 2 - -
row "pixels per jump" "$pixels_game" "$pixels_bare" "$pixels_bare" - -
echo
echo "The round trips by request: $keep/round-trips-*.txt (xtrace logs beside them)"
if ((show_trips)); then
    for name in "${programs[@]}"; do
        printf '\nRound trips before the first frame of %s (connection, requests answered):\n' "$name"
        cat "$keep/round-trips-$name.txt"
    done
fi
