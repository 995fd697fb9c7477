# Helpers of the game's end-to-end tests, on top of lib.sh: starting the game,
# expectations on shots that name the shot when they fail, and the endings.
# Expects KF_GAME (the program) and the KF_* tool paths lib.sh uses.

KF_GAME_PIDS=()

# kf_launch VARIABLE [ARG...]: starts the game with ARGs in the background (a
# child of this shell, so that its exit status can be had) and stores its pid
# in VARIABLE.
kf_launch() {
    local log="$E2E_TMP/game-${#KF_GAME_PIDS[@]}.log"
    "$KF_GAME" "${@:2}" </dev/null >"$log" 2>&1 &
    KF_GAME_PIDS+=($!)
    printf -v "$1" '%s' "$!"
}

# kf_log_of PID: the file that holds the output of the game with that pid.
kf_log_of() {
    local index
    for index in "${!KF_GAME_PIDS[@]}"; do
        [[ "${KF_GAME_PIDS[$index]}" == "$1" ]] && { echo "$E2E_TMP/game-$index.log"; return 0; }
    done
    e2e_fail "no game with pid $1 was launched here"
}

# kf_kill_games: ends every game still running; for EXIT traps.
kf_kill_games() {
    kill_children "${KF_GAME_PIDS[@]}"
}

# The PNGs behind a probe's PPM arguments, for failure messages.
kf_shots_of() {
    local argument shots=()
    for argument in "$@"; do [[ "$argument" == *.ppm ]] && shots+=("$(e2e_png "$argument")"); done
    echo "${shots[*]}"
}

# kf_expect_at_least MIN WHAT PROBE_ARGUMENTS...: the probe's count is >= MIN.
kf_expect_at_least() {
    local minimum=$1 what=$2 got
    shift 2
    got=$(e2e_probe "$@")
    ((got >= minimum)) || e2e_fail "$what: expected at least $minimum, got $got (in $(kf_shots_of "$@"))"
}

# kf_expect_at_most MAX WHAT PROBE_ARGUMENTS...: the probe's count is <= MAX.
kf_expect_at_most() {
    local maximum=$1 what=$2 got
    shift 2
    got=$(e2e_probe "$@")
    ((got <= maximum)) || e2e_fail "$what: expected at most $maximum, got $got (in $(kf_shots_of "$@"))"
}

# kf_expect_pixel WHAT PPM X Y RRGGBB
kf_expect_pixel() {
    local got
    got=$(e2e_probe count "$2" "$5" "$3" "$4" 1 1)
    ((got == 1)) && return 0
    got=$("$E2E_CONVERT" "$2" -depth 8 -format "%[hex:p{$3,$4}]" info: | cut -c1-6)
    e2e_fail "$1: expected #$5 at ($3,$4), got #$got (in $(e2e_png "$2"))"
}

# kf_expect_exit PID STATUS SECONDS WHAT: the process ends within SECONDS
# with exit status STATUS.
kf_expect_exit() {
    local status=0
    e2e_wait_exit "$1" "$3" || status=$?
    [[ "$status" == "$2" ]] || e2e_fail "exit status after $4: expected $2, got $status"
}

# kf_close_and_expect_exit PID WINDOW WHERE [SECONDS]: a window manager's
# close request ends the game with 0 within SECONDS (10 unless told: a
# loaded machine may take a while to let it go; where a timer of the game
# could end it too, the caller gives a bound below that timer).
kf_close_and_expect_exit() {
    e2e_send_close "$2"
    kf_expect_exit "$1" 0 "${4:-10}" "the close request on $3"
}
