#!/usr/bin/env bash
# Debian's package checker on the built package: no error and no warning.
# One warning is left out on purpose: initial-upload-closes-no-bugs asks the
# first upload to the Debian archive to close its "intent to package" bug,
# which a package built and installed locally has none of.
set -euo pipefail
out=$1
source "$(dirname "$0")/check.sh"
deb=$(ls "$out"/*.deb)
status=0
# --display-info lists the informational tags too, for the log; they do not fail.
output=$(lintian --fail-on error,warning --display-info --suppress-tags initial-upload-closes-no-bugs "$deb" 2>&1) ||
    status=$?
echo "$output"
((status == 0)) || pkg_fail "lintian: expected no errors or warnings, got (exit $status): $output"
grep -q '^[EW]: ' <<<"$output" && pkg_fail "lintian: expected no errors or warnings, got: $output"
echo "lintian: passed"
