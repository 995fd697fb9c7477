#!/usr/bin/env bash
# Builds the Debian package as the README says, in a build folder of its own
# (kept between runs, so that a second run only rebuilds what changed); the
# other package tests read the result from OUT.
set -euo pipefail
sources=$1 build=$2
out=$build/out
source "$(dirname "$0")/check.sh"

log=$build.log
: >"$log"
step() {
    "$@" >>"$log" 2>&1 || { cat "$log" >&2; pkg_fail "'$*' failed"; }
}
step cmake -S "$sources" -B "$build" --preset package
step cmake --build "$build" -j "$(nproc)"
rm -rf "$out"
step cpack --config "$build/CPackConfig.cmake" -B "$out"

debs=("$out"/*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || pkg_fail "expected one .deb in $out, got: $(ls "$out")"
echo "package built: ${debs[0]}"
