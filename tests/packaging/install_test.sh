#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR under a prefix of its own: just
# the expected files, each in place with its mode; the icons at their sizes
# with the icon's pixels and transparency; menu entry, metadata, manual page.
set -euo pipefail
build=$1 sources=$2 id=$3 version=$4
here=$(dirname "$0")
source "$here/check.sh"
convert=/usr/bin/convert
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kf-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

root=$tmp/root
prefix=/opt/kistenflitz
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    pkg_fail "cmake --install failed: $(cat "$tmp/install.log")"

# Everything lands below DESTDIR and the prefix, nothing beside them.
pkg_installed_files "$id" bin | sed "s|^|${prefix#/}/|" >"$tmp/expected"
(cd "$root" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort >"$tmp/got"
pkg_expect_listing "installed files" "$tmp/expected" "$tmp/got"

tree=$root$prefix
cmp -s "$tree/bin/kistenflitz" "$build/app/kistenflitz" || pkg_fail "bin/kistenflitz is not the program just built"
pkg_expect_equal "mode of bin/kistenflitz" 755 "$(stat -c %a "$tree/bin/kistenflitz")"
while read -r file; do
    [[ "$file" == */bin/kistenflitz ]] && continue
    pkg_expect_equal "mode of $file" 644 "$(stat -c %a "$root/$file")"
done <"$tmp/got"

desktop=$tree/share/applications/$id.desktop
for line in "Type=Application" "Name=Kistenflitz" "Exec=kistenflitz" "Icon=$id" "Terminal=false" \
    "Categories=Game;ArcadeGame;"; do
    pkg_expect_line "menu entry" "$desktop" "$line"
done
for key in "Name\[de\]" "Comment" "Comment\[de\]" "StartupWMClass"; do
    grep -q "^$key=." "$desktop" || pkg_fail "menu entry: expected a $key line in $desktop"
done

# The icon as ImageMagick reads it (mask as alpha) and scales it by sampling
# is an oracle apart from the converter: every pixel and its alpha must agree.
for size in $PKG_ICON_SIZES; do
    icon=$tree/share/icons/hicolor/${size}x$size/apps/$id.png
    kind=$(file -b "$icon")
    pkg_expect_equal "icon $size" "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" "$kind"
    "$convert" "$sources/form/art/weihnachtsmann.ico" -sample "${size}x$size" "png32:$tmp/expected-$size.png"
    differing=$(/usr/bin/compare -metric AE "$icon" "$tmp/expected-$size.png" null: 2>&1) || true
    pkg_expect_equal "pixels of icon $size differing from the sampled icon" 0 "$differing"
    # compare weighs colours only: the alpha channels are set side by side apart.
    "$convert" "$icon" -alpha extract "$tmp/alpha-$size.png"
    "$convert" "$tmp/expected-$size.png" -alpha extract "$tmp/expected-alpha-$size.png"
    differing=$(/usr/bin/compare -metric AE "$tmp/alpha-$size.png" "$tmp/expected-alpha-$size.png" null: 2>&1) || true
    pkg_expect_equal "alpha values of icon $size differing from the sampled icon's mask" 0 "$differing"
    # The icon's corners are outside its drawing: left transparent.
    corner=$("$convert" "$icon" -format '%[fx:p{0,0}.a]' info:)
    pkg_expect_equal "alpha of icon $size at (0,0)" 0 "$corner"
    middle=$("$convert" "$icon" -format "%[fx:p{$((size / 2)),$((size / 2))}.a]" info:)
    pkg_expect_equal "alpha of icon $size in the middle" 1 "$middle"
done

metainfo=$tree/share/metainfo/$id.metainfo.xml
grep -qF "<id>$id</id>" "$metainfo" || pkg_fail "metainfo: expected <id>$id</id>"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    pkg_fail "metainfo: expected the launchable $id.desktop"
grep -qF "<release version=\"$version\" date=\"2026-12-18\">" "$metainfo" ||
    pkg_fail "metainfo: expected a release $version of 2026-12-18, got: $(grep '<release ' "$metainfo")"
grep -qF '<content_rating type="oars-1.1"' "$metainfo" || pkg_fail "metainfo: expected an OARS 1.1 content rating"
# The screenshots are the README's, one for one.
(cd "$sources/docs/screenshots" && ls -- *.png) | LC_ALL=C sort >"$tmp/shots-expected"
grep -o '/screenshots/[^<]*\.png</image>' "$metainfo" | sed 's|/screenshots/||; s|</image>||' |
    LC_ALL=C sort >"$tmp/shots-got"
pkg_expect_listing "metainfo screenshots" "$tmp/shots-expected" "$tmp/shots-got"

manual=$tree/share/man/man6/kistenflitz.6.gz
pkg_expect_plain_gzip "manual page" "$manual"
page=$(MANWIDTH=80 man -l "$manual" 2>"$tmp/man.log") || pkg_fail "man could not show the page: $(cat "$tmp/man.log")"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS"; do
    grep -qx "$heading" <<<"$page" || pkg_fail "manual page: expected a section $heading, got:
$page"
done
grep -q "Kistenflitz $version" <<<"$page" || pkg_fail "manual page: expected the version $version in its footer"

head -n 1 "$tree/share/doc/kistenflitz/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    pkg_fail "copyright: expected the machine-readable format's first line"
echo "install into DESTDIR: passed"
