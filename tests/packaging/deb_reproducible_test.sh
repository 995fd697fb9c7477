#!/usr/bin/env bash
# Two packings of one commit are the same bytes: the package packed once
# more from the same build, at a later second, equals the first. Every
# member's time is the last commit's and the members are sorted, so no
# time of the build shows.
#   deb_reproducible_test.sh BUILD
set -euo pipefail
build=$1
source "$(dirname "$0")/check.sh"
debs=("$build/out"/*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || pkg_fail "expected one .deb in $build/out"

first=$(stat -c %Y "${debs[0]}")
deadline=$(($(date +%s) + 5))
while (($(date +%s) <= first)); do
    (($(date +%s) < deadline)) || pkg_fail "the clock does not move"
    sleep 0.1
done
again=$build/out-again
rm -rf "$again"
cpack --config "$build/CPackConfig.cmake" -B "$again" >"$again.log" 2>&1 || { cat "$again.log" >&2; pkg_fail "cpack failed"; }
name=$(basename "${debs[0]}")
# Each packing dates its files by the last commit: one made since the first
# packing dates the second otherwise, and says nothing about the build.
if last=$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null) && ((last > first)); then
    pkg_fail "a commit was made after the first packing (at $(date -u -d "@$first")): pack both again"
fi
cmp "${debs[0]}" "$again/$name" || pkg_fail "$name differs between two packings"
# The members' times are the last commit's, when the sources are a commit.
if epoch=$(git -C "$(dirname "$0")" log -1 --format=%ct 2>/dev/null); then
    stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
    others=$(TZ=UTC dpkg-deb -c "${debs[0]}" | grep -vcF " $stamp " || true)
    [[ "$others" == 0 ]] || pkg_fail "expected every member dated $stamp (the last commit), $others are not"
fi
echo "same bytes: $name ($(stat -c %s "${debs[0]}") bytes)"
