#!/usr/bin/env bash
# Packs the installer and the zip from the build, as
# `cmake --build --preset windows --target package` does, into OUT; the
# installer and reproducibility tests read them there.
#   pack_test.sh CPACK CPackConfig.cmake OUT
set -euo pipefail
cpack=$1 config=$2 out=$3
rm -rf "$out"
"$cpack" --config "$config" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log" >&2
    echo "pack: FAIL: cpack could not pack the installer and the zip" >&2
    exit 1
}
found=$(cd "$out" && ls ./*.exe ./*.zip 2>/dev/null | tr '\n' ' ')
[[ "$found" == "./Kistenflitz-"*"-Setup.exe ./Kistenflitz-"*"-win64.zip " ]] ||
    { echo "pack: FAIL: expected an installer and a zip in $out, got: $found" >&2; exit 1; }
ls -l "$out"/*.exe "$out"/*.zip
