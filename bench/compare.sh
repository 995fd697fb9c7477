#!/usr/bin/env bash
# Runs the game and the bare SDL baseline (bench/bare_baseline.cpp) side by
# side in one private Xvfb and prints what the game costs as a ratio of the
# baseline: start to first frame (wall clock and processor time), peak RSS,
# CPU over a 30-s round, system calls per second on the start screen and in
# a round, pushes and pixels per jump. Rerun it after any change; it builds
# what it needs first. The system calls by name are kept in
# build/default/bench/compare/. With --scale S both run S times as large
# (the game with its --scale, the baseline with every size scaled), as on a
# desktop at S * 100 %.
#   bench/compare.sh [--startups N] [--scale S]   (5 start-ups, scale 1 by default)
# Installs what it needs (Xvfb, xdotool, strace) from tools/install-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

startups=5
scale=1
while (($#)); do
    case "$1" in
        --startups) startups=$2; shift ;;
        --scale) scale=$2; shift ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) echo "compare.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done
source tools/install-deps.sh
kf_install_missing "${KF_TEST_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target kistenflitz kf_bare_baseline kf_launch_probe kf_jump_cost \
    >/dev/null
game=build/default/app/kistenflitz
bare=build/default/bench/kf_bare_baseline
probe=build/default/bench/kf_launch_probe

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-compare.XXXXXX")
keep=build/default/bench/compare
mkdir -p "$keep"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [[ -n "${xvfb:-}" ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# scaled V: V logical pixels in device pixels at the scale.
scaled() { awk -v v="$1" -v s="$scale" 'BEGIN {printf "%d", int(v * s + 0.5)}'; }
# A screen wide enough that the centred game and the baseline at the top
# left never overlap: an exposed window would repaint and skew the figures.
screen_width=$(( $(scaled 565) * 3 + 20 > 2560 ? $(scaled 565) * 3 + 20 : 2560 ))
screen_height=$(( $(scaled 381) + 100 > 1024 ? $(scaled 381) + 100 : 1024 ))
Xvfb -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -displayfd 3 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [[ -s "$tmp/display" ]] && break; sleep 0.05; done
[[ -s "$tmp/display" ]] || { echo "compare.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
export DBUS_SESSION_BUS_ADDRESS=disabled:

# launch NAME PROGRAM: starts it, waits for its first green frame at client
# pixel (2, 2); prints "PID MS".
launch() { "$probe" "$1" 008000 2 2 "${@:2}"; }
# stop PID: ends a program the probe started (not a child of this shell).
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
    kill -KILL "$1" 2>/dev/null || true
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf (b > 0 ? "%.2f" : "-"), a / b}'; }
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
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

echo "Start to first frame, median of $startups start-ups"
# The processor time is read the moment the probe has seen the frame.
for _ in $(seq "$startups"); do
    read -r pid ms < <(launch Kistenflitz "$game" --scale "$scale"); pids+=("$pid")
    cpu_ms "$pid" >>"$tmp/cpu-start-game"; echo >>"$tmp/cpu-start-game"; echo "$ms" >>"$tmp/start-game"; stop "$pid"
    read -r pid ms < <(launch kf-bare-baseline "$bare" "$scale"); pids+=("$pid")
    cpu_ms "$pid" >>"$tmp/cpu-start-bare"; echo >>"$tmp/cpu-start-bare"; echo "$ms" >>"$tmp/start-bare"; stop "$pid"
done
start_game=$(median <"$tmp/start-game")
start_bare=$(median <"$tmp/start-bare")
cpu_start_game=$(median <"$tmp/cpu-start-game")
cpu_start_bare=$(median <"$tmp/cpu-start-bare")

echo "Both running: 10 s on the start screen, a 30-s round, 10 s of another round"
read -r game_pid _ < <(launch Kistenflitz "$game" --scale "$scale"); pids+=("$game_pid")
read -r bare_pid _ < <(launch kf-bare-baseline "$bare" "$scale"); pids+=("$bare_pid")
game_window=$(xdotool search --sync --pid "$game_pid" | head -n 1)
bare_window=$(xdotool search --sync --pid "$bare_pid" | head -n 1)
sleep 1
syscalls_per_s "$game_pid" 10 start-screen-game >"$tmp/idle-game" &
tracer=$!
syscalls_per_s "$bare_pid" 10 start-screen-baseline >"$tmp/idle-bare"
wait "$tracer"
idle_game=$(<"$tmp/idle-game")
idle_bare=$(<"$tmp/idle-bare")

click "$game_window" "$(scaled 282)" "$(scaled 264)"  # "Start"
click "$bare_window" "$(scaled 282)" "$(scaled 264)"
cpu_game=$(cpu_ms "$game_pid")
cpu_bare=$(cpu_ms "$bare_pid")
sleep 29.5
cpu_game=$(awk -v a="$cpu_game" -v b="$(cpu_ms "$game_pid")" 'BEGIN {printf "%.1f", b - a}')
cpu_bare=$(awk -v a="$cpu_bare" -v b="$(cpu_ms "$bare_pid")" 'BEGIN {printf "%.1f", b - a}')
sleep 1.5                     # time is up: "Nochmal" shows
click "$game_window" "$(scaled 366)" "$(scaled 232)"  # "Nochmal"
sleep 0.5
syscalls_per_s "$game_pid" 10 round-game >"$tmp/round-game" &
tracer=$!
syscalls_per_s "$bare_pid" 10 round-baseline >"$tmp/round-bare"
wait "$tracer"
round_game=$(<"$tmp/round-game")
round_bare=$(<"$tmp/round-bare")
rss_game=$(peak_kib "$game_pid")
rss_bare=$(peak_kib "$bare_pid")
stop "$game_pid"
stop "$bare_pid"

# Pushes and pixels of a jump: the game's counted through the headless seam;
# the baseline's follow from its code: one update of the old and the new
# 50 x 37 place, scaled.
read -r pushes_game rects_game pixels_game < <(build/default/bench/kf_jump_cost "$scale")
pushes_bare=1
rects_bare=2
pixels_bare=$((2 * $(scaled 50) * $(scaled 37)))

printf '\nAt scale %s: the window %s x %s device pixels\n' "$scale" "$(scaled 565)" "$(scaled 381)"
printf '\n%-36s %12s %12s %8s\n' "" "game" "baseline" "ratio"
row() { printf '%-36s %12s %12s %8s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"; }
row "start to first frame (ms)" "$start_game" "$start_bare"
row "CPU to first frame (ms)" "$cpu_start_game" "$cpu_start_bare"
row "peak RSS (KiB)" "$rss_game" "$rss_bare"
row "CPU over a 30-s round (ms)" "$cpu_game" "$cpu_bare"
row "system calls/s, start screen" "$idle_game" "$idle_bare"
row "system calls/s, in a round" "$round_game" "$round_bare"
row "pushes per jump" "$pushes_game" "$pushes_bare"
row "rectangles per jump" "$rects_game" "$rects_bare"
row "pixels per jump" "$pixels_game" "$pixels_bare"
