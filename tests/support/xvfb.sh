# A private X server for the tests that need a display of their own: Xvfb on
# a display number that the server itself chooses (so that parallel runs
# never collide), waited for with a bound. Source it; the end-to-end library
# (tests/e2e/lib.sh) and the Wine library (tests/win32/wine.sh) start their
# displays through here.

# xvfb_start FOLDER WIDTHxHEIGHT [OPTION...]: starts the server with the
# options given, its log and display file in FOLDER; exports DISPLAY and sets XVFB_PID. Exits with status 1
# and the server's log when it names no display within 10 s.
# The server keeps running as a desktop's does when its last client leaves
# (-noreset): a bare server resets then, and a client that connects in that
# moment (a window manager after the first poll for it, say) is refused.
xvfb_start() {
    xvfb_start_resetting "$1" "$2" -noreset "${@:3}"
}

# xvfb_start_resetting FOLDER WIDTHxHEIGHT [OPTION...]: the same, but the
# server resets whenever its last client leaves, as a bare X server (a kiosk
# started with xinit) does. For the tests of a program that is the first and
# only client.
xvfb_start_resetting() {
    local folder=$1 size=$2
    local displayfile="$folder/xvfb-display-$size" log="$folder/xvfb-$size.log"
    : >"$displayfile"
    Xvfb -screen 0 "${size}x24" "${@:3}" -nolisten tcp -displayfd 3 3>"$displayfile" 2>"$log" &
    XVFB_PID=$!
    local deadline=$(($(date +%s%3N) + 10000))
    while [[ ! -s "$displayfile" ]]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            cat "$log" >&2
            xvfb_fail "Xvfb exited before it opened a display"
        fi
        (($(date +%s%3N) < deadline)) || xvfb_fail "Xvfb named no display within 10 s"
        sleep 0.05
    done
    DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
    export DISPLAY
}

# xvfb_stop: ends the server that xvfb_start started, if it still runs.
xvfb_stop() {
    if [[ -n "${XVFB_PID:-}" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

xvfb_fail() {
    echo "xvfb: FAIL: $*" >&2
    exit 1
}

# kill_children PID...: SIGKILL to those of the PIDs that are still children
# of this shell not yet waited for. A child that has been waited for has
# given its PID back, and the system may already have handed it to another
# process (a compiler of a build beside the tests, say), which a plain kill
# would hit.
kill_children() {
    local live pid
    live=" $(jobs -p | tr '\n' ' ') "
    for pid in "$@"; do
        [[ -n "$pid" && "$live" == *" $pid "* ]] || continue
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
