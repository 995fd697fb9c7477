#!/usr/bin/env bash
# The headless test programs run on the portable layer and the system's
# fonts alone: neither SDL nor X may be linked into them.
#   no_system_libraries_test.sh PROGRAM...
set -euo pipefail
failed=0
for program in "$@"; do
    # A program ldd cannot read proves nothing: that is a failure too.
    if ! libraries=$(ldd "$program" 2>&1); then
        echo "links: FAIL: ldd cannot list the libraries of $program: $libraries" >&2
        failed=1
        continue
    fi
    found=$(grep -oE 'lib(SDL2|X11)[^ ]*' <<<"$libraries" | sort -u | tr '\n' ' ' || true)
    if [[ -n "$found" ]]; then
        echo "links: FAIL: $(basename "$program"): expected neither SDL nor X11, got $found" >&2
        failed=1
    fi
done
((failed == 0)) && echo "links: ok: $# programs without SDL and X11"
exit "$failed"
