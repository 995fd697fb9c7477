#!/usr/bin/env bash
# The game as the first and only client of a bare X server (Xvfb without
# -noreset, as a kiosk under xinit is): the server resets whenever its last
# client leaves, and refuses connections while it does. 200 starts in a row,
# each right after the one before has left: every one opens its window and
# ends with 0 on SIGTERM. The server's audit log tells when a game has made
# its connections, so that the test's own client (xdotool, looking for the
# window) joins only after them and never keeps the server company during a
# game's start. Skips (77) when a tool is missing.
#   first_client_test.sh GAME [STARTS]
export KF_GAME=$1
readonly STARTS=${2:-200}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/game.sh"
e2e_begin_own_display "e2e first client" kf_kill_games Xvfb xdotool
e2e_start_resetting_xvfb 1024x768 -audit 4
readonly AUDIT="$E2E_TMP/xvfb-1024x768.log"

for ((start = 1; start <= STARTS; start++)); do
    kf_launch pid
    # SDL's two connections, made before the window is: the game makes no
    # other, and tries again while the server resets.
    deadline=$(($(e2e_now_ms) + 20000))
    until (($(grep -c "pid=$pid )" "$AUDIT") >= 2)); do
        kill -0 "$pid" 2>/dev/null ||
            e2e_fail "start $start: the game ended before it had connected: $(head -c 400 "$(kf_log_of "$pid")")"
        (($(e2e_now_ms) < deadline)) || e2e_fail "start $start: the game made no two connections within 20 s"
        sleep 0.01
    done
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
    [[ -n "$window" ]] ||
        e2e_fail "start $start: no window within 20 s: $(head -c 400 "$(kf_log_of "$pid")")"
    kill -TERM "$pid"
    kf_expect_exit "$pid" 0 10 "SIGTERM to start $start"
done
resets=$(grep -c 'disconnected' "$AUDIT" || true)
e2e_log "$STARTS starts as the only client, each with its window ($resets disconnections in the server's log)"
echo "e2e first client: passed"
