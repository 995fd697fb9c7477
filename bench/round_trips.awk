# Counts the blocking X round trips in an xtrace log up to the first frame
# (the first PutImage, core or MIT-SHM, on any connection). A client waits
# for a reply when it has sent nothing since the request it answers; xcb
# pipelines, so a reply that arrives while the client goes on sending (the
# first of a pair sent together, or an answer asked for ahead) costs no wait
# of its own and is listed with the next wait on its connection. Each
# connection's set-up (the server's greeting) is one wait more. Prints
# "TRIPS CONNECTIONS", then with -v list=1 one line per wait: its
# connection and the requests answered.
#   awk -v list=1 -f bench/round_trips.awk trace.txt
{
    conn = substr($0, 1, 3)
    dir = substr($0, 5, 1)
    rest = substr($0, 7)
}
dir == "<" && rest ~ /^ am / {
    connections++
    trips++
    waits[++nwaits] = conn "  set-up (the server's greeting)"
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
    if (call ~ /PutImage$/) exit
    # The part of the arguments that says what was asked: names and atoms.
    what = ""
    if (match(args, /name='[^']*'/)) what = substr(args, RSTART, RLENGTH)
    else if (match(args, /property=[^ ]*/)) what = substr(args, RSTART, RLENGTH)
    else if (match(args, /atom=[^ ]*/)) what = substr(args, RSTART, RLENGTH)
    asked[conn, seq] = call (what != "" ? "(" what ")" : "")
    lastSent[conn] = seq
    next
}
dir == ">" && match(rest, /^[0-9a-f]+: *[0-9]*: *(Reply to|Error)/) {
    seq = substr(rest, 1, index(rest, ":") - 1)
    answered[conn] = answered[conn] " " ((conn, seq) in asked ? asked[conn, seq] : "#" seq)
    if (seq != lastSent[conn]) next  # the client went on sending: no wait
    trips++
    waits[++nwaits] = conn " " answered[conn]
    answered[conn] = ""
}
END {
    print trips + 0, connections + 0
    if (list) for (i = 1; i <= nwaits; ++i) print "  " waits[i]
}
