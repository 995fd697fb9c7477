#!/usr/bin/env bash
# Two builds of one commit are the same bytes: the program and its packages
# built once more from the same sources, in a folder of their own (kept
# between runs, so a later run only builds what changed) and at a later
# time, equal the test build's Kistenflitz.exe, installer and zip.
#   reproducible_test.sh SOURCES SECOND-BUILD Kistenflitz.exe PACKAGES
set -euo pipefail
sources=$1 build=$2 exe=$3 packages=$4
fail() {
    echo "reproducible: FAIL: $*" >&2
    exit 1
}
log=$build.log
: >"$log"
step() { "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "'$*' failed"; }; }

# The packages of the first build are at least a second old, so that a time
# stamp of the build would show as a difference.
first=$(stat -c %Y "$packages"/*-Setup.exe)
deadline=$(($(date +%s) + 5))
while (($(date +%s) <= first)); do
    (($(date +%s) < deadline)) || fail "the clock does not move"
    sleep 0.1
done
step cmake -S "$sources" -B "$build" --preset windows -DKF_BUILD_TESTS=OFF
step cmake --build "$build" -j "$(nproc)" --target Kistenflitz
rm -rf "$build/packages"
step cpack --config "$build/CPackConfig.cmake" -B "$build/packages"

# Each packing dates its files by the last commit: one made since the first
# packing dates the second otherwise, and says nothing about the build.
if last=$(git -C "$sources" log -1 --format=%ct 2>/dev/null) && ((last > first)); then
    fail "a commit was made after the first packing (at $(date -u -d "@$first")): pack both again"
fi
cmp "$exe" "$build/Kistenflitz.exe" || fail "Kistenflitz.exe differs between two builds"
for file in "$packages"/*-Setup.exe "$packages"/*-win64.zip; do
    name=$(basename "$file")
    cmp "$file" "$build/packages/$name" || fail "$name differs between two builds"
    echo "same bytes: $name ($(stat -c %s "$file") bytes)"
done
echo "same bytes: Kistenflitz.exe ($(stat -c %s "$exe") bytes)"
