#!/usr/bin/env bash
# The installed menu entry, AppStream metadata and manual page as the
# freedesktop and Debian tools judge them: no error, no warning, no hint.
set -euo pipefail
build=$1 id=$2
source "$(dirname "$0")/check.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-validate.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    pkg_fail "cmake --install failed: $(cat "$tmp/install.log")"
share=$tmp/root/usr/share

output=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) ||
    pkg_fail "desktop-file-validate: $output"
# It prints hints and warnings but exits 0 for them.
[[ -z "$output" ]] || pkg_fail "desktop-file-validate: expected no remarks, got: $output"

# Strict: infos and warnings fail too; only pedantic hints (the capitals that
# reverse-DNS ids of desktop applications conventionally have) are let by.
output=$(appstreamcli validate --no-net --strict --no-color "$share/metainfo/$id.metainfo.xml" 2>&1) ||
    pkg_fail "appstreamcli validate --strict: $output"
echo "$output"

# groff's own warnings (bad requests, lines it cannot fill) as man shows them.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man6/kistenflitz.6.gz" 2>&1 >/dev/null) ||
    pkg_fail "man could not format the page: $warnings"
[[ -z "$warnings" ]] || pkg_fail "manual page: expected no groff warnings, got: $warnings"
echo "validators: passed"
