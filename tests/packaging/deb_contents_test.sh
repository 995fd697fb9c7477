#!/usr/bin/env bash
# The built package's control fields and files as dpkg-deb reports them:
# name, version from the project, section, dependencies found from the
# program's libraries plus the font; just the installed files, owned by root,
# the program stripped; Debian's changelog and copyright in place.
set -euo pipefail
out=$1 id=$2 version=$3
source "$(dirname "$0")/check.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
deb=$(ls "$out"/*.deb)

field() { dpkg-deb --field "$deb" "$1"; }
pkg_expect_equal "Package" kistenflitz "$(field Package)"
pkg_expect_equal "Version" "$version-1" "$(field Version)"
pkg_expect_equal "Section" games "$(field Section)"
pkg_expect_equal "Priority" optional "$(field Priority)"
pkg_expect_equal "Architecture" "$(dpkg --print-architecture)" "$(field Architecture)"
pkg_expect_equal "file name" "kistenflitz_$version-1_$(dpkg --print-architecture).deb" "$(basename "$deb")"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    pkg_fail "Maintainer: expected 'Name <address>', got '$(field Maintainer)'"
[[ "$(field Installed-Size)" =~ ^[0-9]+$ ]] || pkg_fail "Installed-Size: expected a number, got '$(field Installed-Size)'"

# dpkg-shlibdeps names the libraries with their least versions; the font and
# fontconfig are added by hand.
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in fonts-comic-neue fontconfig libc6 libstdc++6 libsdl2-2.0-0 libfontconfig1 libfreetype6 libharfbuzz0b; do
    grep -qxF "$package" <<<"$names" || pkg_fail "Depends: expected $package, got: $depends"
done
[[ "$depends" =~ libsdl2-2\.0-0\ \(\>=\ [0-9.]+\) ]] || pkg_fail "Depends: expected a least version of SDL, got: $depends"
if grep -qxF libsdl2-ttf-2.0-0 <<<"$names"; then pkg_fail "Depends: expected no SDL_ttf, got: $depends"; fi

description=$(field Description)
pkg_expect_equal "Description's first line" "catch the jumping gift parcel, a click game for Advent" "$(head -n 1 <<<"$description")"
(($(wc -l <<<"$description") >= 4)) || pkg_fail "Description: expected a long description, got: $description"
while IFS= read -r line; do
    ((${#line} <= 80)) || pkg_fail "Description: line longer than 80 characters: '$line'"
done <<<"$description"

dpkg-deb --info "$deb" >"$tmp/info"
grep -qE '^ +[0-9]+ bytes, +[0-9]+ lines +md5sums' "$tmp/info" || pkg_fail "control archive: expected md5sums, got: $(cat "$tmp/info")"

# Files only, as an install under /usr in Debian's layout puts them, and
# Debian's changelog; no test program, no build tool.
dpkg-deb --contents "$deb" >"$tmp/contents"
{
    pkg_installed_files "$id" games | sed 's|^|usr/|'
    echo usr/share/doc/kistenflitz/changelog.Debian.gz
} | LC_ALL=C sort >"$tmp/expected"
awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' "$tmp/contents" | LC_ALL=C sort >"$tmp/got"
pkg_expect_listing "package files" "$tmp/expected" "$tmp/got"
awk '$2 != "root/root" {print}' "$tmp/contents" >"$tmp/not-root"
[[ ! -s "$tmp/not-root" ]] || pkg_fail "expected every entry owned by root/root, got: $(cat "$tmp/not-root")"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print}' "$tmp/contents" >"$tmp/odd-dirs"
[[ ! -s "$tmp/odd-dirs" ]] || pkg_fail "expected folders of mode 755, got: $(cat "$tmp/odd-dirs")"
program_mode=$(awk '$6 == "./usr/games/kistenflitz" {print $1}' "$tmp/contents")
pkg_expect_equal "mode of usr/games/kistenflitz" -rwxr-xr-x "$program_mode"

dpkg-deb -x "$deb" "$tmp/root"
kind=$(file -b "$tmp/root/usr/games/kistenflitz")
[[ "$kind" == ELF*executable*", stripped" || "$kind" == ELF*"pie executable"*", stripped" ]] ||
    pkg_fail "usr/games/kistenflitz: expected a stripped ELF program, got: $kind"
changelog=$tmp/root/usr/share/doc/kistenflitz/changelog.Debian.gz
pkg_expect_plain_gzip "changelog.Debian.gz" "$changelog"
pkg_expect_equal "changelog's first line" "kistenflitz ($version-1) unstable; urgency=medium" "$(zcat "$changelog" | head -n 1)"
echo "package fields and files: passed"
