# Counts the blocking X round trips in an xtrace log up to the first frame
# (the first PutImage, core or MIT-SHM, on any connection). xcb pipelines:
# a client that sends several requests and then reads their replies waits
# once, so per connection a run of replies with no request of that
# connection between them is one wait. Each connection's set-up (the
# server's greeting) is one wait more. Prints "TRIPS CONNECTIONS", then with
# -v list=1 one line per wait: its connection and the requests answered.
#   awk -v list=1 -f bench/round_trips.awk trace.txt
function flush() { if (pending != "") { waits[++nwaits] = pending; pending = "" } }
{
    conn = substr($0, 1, 3)
    dir = substr($0, 5, 1)
    rest = substr($0, 7)
}
dir == "<" && rest ~ /^ am / {
    flush()
    connections++
    trips++
    waits[++nwaits] = conn "  set-up (the server's greeting)"
    last[conn] = "setup"
    next
}
dir == "<" && match(rest, /^[0-9a-f]+: *[0-9]+: /) {
    seq = substr(rest, 1, index(rest, ":") - 1)
    body = substr(rest, RLENGTH + 1)
    # "Request(20): GetProperty args" or "MIT-SHM-Request(130,3): PutImage args"
    ext = body; sub(/-?Request\(.*/, "", ext)
    colon = index(body, "): ")
    call = substr(body, colon + 3)
    args = call; sub(/^[^ ]* ?/, "", args)
    sub(/ .*/, "", call)
    if (ext != "") call = ext " " call
    if (call ~ /PutImage$/) { done = 1; exit }
    # The part of the arguments that says what was asked: names and atoms.
    what = ""
    if (match(args, /name='[^']*'/)) what = substr(args, RSTART, RLENGTH)
    else if (match(args, /property=[^ ]*/)) what = substr(args, RSTART, RLENGTH)
    else if (match(args, /atom=[^ ]*/)) what = substr(args, RSTART, RLENGTH)
    asked[conn, seq] = call (what != "" ? "(" what ")" : "")
    if (last[conn] == "reply") flush()
    last[conn] = "request"
    next
}
dir == ">" && match(rest, /^[0-9a-f]+: *[0-9]*: *(Reply to|Error)/) {
    seq = substr(rest, 1, index(rest, ":") - 1)
    if (last[conn] != "reply") {
        flush()
        trips++
        pending = conn " "
    }
    pending = pending " " ((conn, seq) in asked ? asked[conn, seq] : "#" seq)
    last[conn] = "reply"
}
END {
    flush()
    print trips + 0, connections + 0
    if (list) for (i = 1; i <= nwaits; ++i) print "  " waits[i]
}
