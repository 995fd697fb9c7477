#!/usr/bin/env bash
# The game's start, instruction by instruction: runs the package build (as
# installed) under valgrind's callgrind in a private Xvfb until its first
# frame (callgrind writes its profile when the first frame has been handed
# to SDL_UpdateWindowSurface*, and the game is then stopped) and prints the
# instructions to the first frame, per thread, split into: dynamic linking
# before main (the loader, relocations, the libraries' constructors),
# fontconfig's set-up (FcInit and what it calls), SDL_Init, picture
# decoding, the first paint (TForm::Repaint, without the decoding and text
# measuring inside it), text measuring, lazy binding after main, the rest.
#   bench/profile-start.sh [--cpus LIST] [--game PROGRAM] [--env NAME=VALUE]... [-- GAME-ARGS]
#     --cpus LIST         pins valgrind to these cores (taskset -c)
#     --game PROGRAM      another build of the game (build/package/app/kistenflitz)
#     --env NAME=VALUE    sets a variable for the game (LD_BIND_NOW=1, say)
# The profiles are kept in build/default/bench/profile/ (open one with
# callgrind_annotate --inclusive=yes). callgrind is ~50 times slower than the
# program: a start takes a few seconds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

cpus=
game=
envs=()
while (($#)); do
    case "$1" in
        --cpus) cpus=${2:?--cpus needs a list of cores, e.g. 0,1}; shift ;;
        --game) game=${2:?--game needs a program}; shift ;;
        --env) envs+=("${2:?--env needs NAME=VALUE}"); shift ;;
        --) shift; break ;;
        -h|--help) awk 'NR > 1 && !/^#/ {exit} NR > 1 {sub(/^# ?/, ""); print}' "$0"; exit 0 ;;
        *) echo "profile-start.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
source tools/install-deps.sh
kf_install_missing "${KF_TEST_PACKAGES[@]}"
for tool in cmake Xvfb valgrind taskset awk; do
    command -v "$tool" >/dev/null || { echo "profile-start.sh: $tool is missing (tools/install-deps.sh lists it)" >&2; exit 1; }
done
if [[ -z $game ]]; then
    cmake --preset package >/dev/null
    cmake --build --preset package -j"$(nproc)" --target kistenflitz >/dev/null
    game=build/package/app/kistenflitz
fi
[[ -x $game ]] || { echo "profile-start.sh: no program $game" >&2; exit 1; }
[[ -n $cpus ]] && taskset -cp "$cpus" $$ >/dev/null

keep=build/default/bench/profile
mkdir -p "$keep"
rm -f "$keep"/callgrind.out.*
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-profile.XXXXXX")
source tests/support/xvfb.sh
cleanup() {
    [[ -n ${game_pid:-} ]] && kill -KILL "$game_pid" 2>/dev/null
    xvfb_stop
    rm -rf "$tmp"
}
trap cleanup EXIT
xvfb_start "$tmp" 1280x1024
export DBUS_SESSION_BUS_ADDRESS=disabled:

# Callers are kept 60 deep, enough to see main below fontconfig's XML parser:
# each instruction is counted once, in the innermost part its call chain
# passes through.
depth=60
env "${envs[@]}" valgrind --tool=callgrind --separate-threads=yes --separate-callers=$depth \
    --dump-after='SDL_UpdateWindowSurface*' --dump-after=SDL_RenderPresent \
    --callgrind-out-file="$keep/callgrind.out.%p" "$game" "$@" >"$keep/valgrind.log" 2>&1 &
game_pid=$!
# The first dump is complete once every thread's file ends with its totals.
complete() {
    local file found=0
    for file in "$keep"/callgrind.out.*.1-*; do
        [[ -e $file ]] || return 1
        found=1
        tail -n 2 "$file" | grep -q '^totals:' || return 1
    done
    ((found))
}
for _ in $(seq 1200); do
    complete && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
complete || { echo "profile-start.sh: no first frame within 120 s; see $keep/valgrind.log" >&2; exit 1; }
kill -KILL "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=

order=("before main: loader" "before main: constructors" "fontconfig set-up (FcInit)" "SDL_Init" "picture decoding" "first paint" "text measuring"
       "lazy binding after main" "the rest" "unknown (deeper than the callers kept)")
echo "Instructions to the first frame of $game${envs[*]:+ (${envs[*]})}"
for file in "$keep"/callgrind.out.*.1-*; do
    awk -v depth=$depth -f bench/callgrind_split.awk "$file" >"$tmp/split"
    total=$(awk -F'\t' '$1 == "total" {print $2}' "$tmp/split")
    printf '\nThread %s: %.1f M\n' "${file##*-}" "$(awk -v t="$total" 'BEGIN {print t / 1e6}')"
    for part in "${order[@]}"; do
        awk -F'\t' -v p="$part" -v t="$total" \
            '$1 == p && $2 > 0 {printf "  %-40s %8.1f M %5.1f %%\n", p, $2 / 1e6, 100 * $2 / t}' "$tmp/split"
    done
done
