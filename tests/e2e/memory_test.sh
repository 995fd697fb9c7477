#!/usr/bin/env bash
# The game started with too little address space (ulimit -v), from the
# smallest limit at which the dynamic loader gets the program going to 8 MB
# above it, in steps of 0.5 MB, five runs a step: never a crash, never an
# exit code but 0, never an end without a word. Each run shows the game, or
# the error box (confirmed here by a close request), or, where not even a
# window can be opened, says "Zu wenig Arbeitsspeicher." on stderr. The
# sweep must show the box somewhere. Runs on an Xvfb
# of its own; skips (77) without the tools, and in the sanitizer build.
#   memory_test.sh GAME SEND_CLOSE SANITIZED(0|1)
export KF_GAME=$1
readonly SEND_CLOSE=$2 SANITIZED=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e memory" kf_kill_games Xvfb xdotool xprop
((SANITIZED == 0)) ||
    e2e_skip "e2e memory: skipped in the sanitizer build (its shadow memory needs terabytes of address space)"
e2e_start_xvfb 1280x1024 -noreset

readonly RUNS=5 STEP_KB=512 SPAN_KB=8192

# kf_limited_run KB NAME: one start with KB of address space; prints its
# outcome: loader, game, box, said, or a fault with what was seen.
kf_limited_run() {
    local kb=$1 log="$E2E_TMP/$2.log" pid outcome="" status=0 window name shown=""
    (ulimit -v "$kb" && exec "$KF_GAME") </dev/null >"$log" 2>&1 &
    pid=$!
    # Room for a loaded machine; a run that gets going at all shows its
    # window or ends within a second or two.
    local deadline=$(($(e2e_now_ms) + 20000))
    while kill -0 "$pid" 2>/dev/null; do
        window=$(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
        if [[ -n "$window" ]]; then
            name=$(timeout 10 xprop -id "$window" WM_NAME 2>/dev/null) || true
            if [[ "$name" == *'"Kistenflitz"'* ]]; then
                shown=game
                kill -TERM "$pid" 2>/dev/null || true
            elif [[ -n "$name" ]]; then
                # A box, or one of several in turn: each is confirmed by a
                # close request, as the window manager's close button sends.
                [[ -n "$shown" ]] || shown=box
                timeout 10 "$SEND_CLOSE" "$window" 2>/dev/null || true
            fi
        fi
        if (($(e2e_now_ms) >= deadline)); then
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            echo "hang: neither a window that could be closed nor an end within 20 s (${shown:-nothing shown})"
            return 0
        fi
        sleep 0.05
    done
    wait "$pid" || status=$?
    if ((status == 127)) && grep -q 'error while loading shared libraries' "$log"; then
        outcome=loader
    elif ((status != 0)); then
        outcome="exit $status after ${shown:-nothing shown}: $(head -c 300 "$log" | tr '\n' ' ')"
    elif [[ -n "$shown" ]]; then
        outcome=$shown
    elif grep -q 'Zu wenig Arbeitsspeicher\.' "$log"; then
        outcome=said
    else
        outcome="an end without a word: $(head -c 300 "$log" | tr '\n' ' ')"
    fi
    echo "$outcome"
}

# The loader's minimum: the first limit, in steps of a megabyte and then of
# half of one, at which three starts in a row get past the loader.
kf_passes_loader() {
    local kb=$1 try
    for try in 1 2 3; do
        [[ "$(kf_limited_run "$kb" "loader-$kb-$try")" != loader ]] || return 1
    done
}
lowest=8192
until kf_passes_loader "$lowest"; do
    lowest=$((lowest + 1024))
    ((lowest <= 262144)) || e2e_fail "the program does not load even with 256 MB of address space"
done
if kf_passes_loader $((lowest - STEP_KB)); then lowest=$((lowest - STEP_KB)); fi
e2e_log "the loader gets the program going from $((lowest / 1024)).$((lowest % 1024 * 10 / 1024)) MB on"

boxes=0 games=0 said=0
for ((kb = lowest; kb <= lowest + SPAN_KB; kb += STEP_KB)); do
    outcomes=()
    for ((run = 1; run <= RUNS; run++)); do
        outcome=$(kf_limited_run "$kb" "limit-$kb-$run")
        case $outcome in
            game) games=$((games + 1)) ;;
            box) boxes=$((boxes + 1)) ;;
            said) said=$((said + 1)) ;;
            *) e2e_fail "$kb KB, run $run: expected the game, the box or the word on stderr, got: $outcome" ;;
        esac
        outcomes+=("$outcome")
    done
    e2e_log "$kb KB: ${outcomes[*]}"
done
e2e_log "$((RUNS * (SPAN_KB / STEP_KB + 1))) starts: $games games, $boxes boxes, $said said on stderr"
((boxes > 0)) || e2e_fail "no limit of the sweep showed the error box"
echo "e2e memory: passed"
