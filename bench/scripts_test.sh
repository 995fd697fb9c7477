#!/usr/bin/env bash
# The bench scripts' counting, on small logs of a known answer, and that
# each script explains itself without building or starting anything.
#   bench/scripts_test.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
failed=0
expect() {  # expect WHAT EXPECTED GOT
    if [[ "$2" != "$3" ]]; then
        printf 'FAIL %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3" >&2
        failed=1
    fi
}

# Round trips: two set-ups; a pipelined pair answered together is one wait;
# an event between replies changes nothing; another connection's request
# does not end a run; an answer that comes while the client goes on sending
# is no wait of its own; the count stops at the first PutImage.
expect "round trips and connections" "8 2" \
    "$(awk -f "$here/round_trips.awk" "$here/testdata/xtrace-sample.txt" | head -n 1)"
expect "the waits by request" \
    "000  set-up (the server's greeting)|000  QueryExtension(name='BIG-REQUESTS')|000  GetWindowAttributes GetGeometry|001  set-up (the server's greeting)|001  GetProperty(property=0x17(\"RESOURCE_MANAGER\"))|000  InternAtom(name='WM_PROTOCOLS')|000  InternAtom(name='WM_DELETE_WINDOW')|000  InternAtom(name='_MOTIF_WM_HINTS') QueryExtension(name='MIT-SHM')" \
    "$(awk -v list=1 -f "$here/round_trips.awk" "$here/testdata/xtrace-sample.txt" | tail -n +2 | sed 's/^  //' | paste -sd'|')"

# The profile's split: call costs are not self costs; compressed names are
# resolved; each self cost goes to the innermost part of its chain.
expect "the parts of a start" \
    "before main: constructors 100|before main: loader 100|first paint 100|fontconfig set-up (FcInit) 600|picture decoding 200|the rest 11|total 1111" \
    "$(awk -v depth=60 -f "$here/callgrind_split.awk" "$here/testdata/callgrind-sample.txt" | tr '\t' ' ' | LC_ALL=C sort | paste -sd'|')"

for script in compare.sh profile-start.sh trip-callers.sh; do
    help=$("$here/$script" --help)
    [[ $help == *"bench/$script"* ]] || { echo "FAIL $script --help does not show its usage: $help" >&2; failed=1; }
done
# (trip-callers.sh hands its arguments to the game.)
for script in compare.sh profile-start.sh; do
    if "$here/$script" --no-such-option >/dev/null 2>&1; then
        echo "FAIL $script accepts an unknown option" >&2; failed=1
    fi
done
exit "$failed"
