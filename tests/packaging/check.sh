# Shell helpers of the installing and packaging tests: failing with what was
# expected and what was found, and the file lists both trees must match.
# Source it; defines functions and lists only.

pkg_fail() {
    echo "packaging: FAIL: $*" >&2
    exit 1
}

# pkg_expect_equal WHAT EXPECTED GOT
pkg_expect_equal() {
    [[ "$2" == "$3" ]] || pkg_fail "$1: expected '$2', got '$3'"
}

# pkg_expect_line WHAT FILE LINE: FILE has exactly that line.
pkg_expect_line() {
    grep -qxF -- "$3" "$2" || pkg_fail "$1: expected the line '$3' in $2, got:
$(cat "$2")"
}

# pkg_expect_listing WHAT EXPECTED_FILE GOT_FILE: two sorted lists agree.
pkg_expect_listing() {
    diff -u "$2" "$3" >&2 || pkg_fail "$1: the listing differs from the expected one (- expected, + got)"
}

# pkg_installed_files ID PROGRAM_DIR: what an install puts below its prefix,
# sorted as `sort` sorts.
pkg_installed_files() {
    local id=$1 size
    {
        echo "$2/kistenflitz"
        echo "share/applications/$id.desktop"
        echo "share/doc/kistenflitz/copyright"
        for size in $PKG_ICON_SIZES; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done
        echo "share/man/man6/kistenflitz.6.gz"
        echo "share/metainfo/$id.metainfo.xml"
    } | LC_ALL=C sort
}
PKG_ICON_SIZES="16 32 48 64 128 256"

# pkg_expect_plain_gzip WHAT FILE: sound, at the highest level, without a
# file name or time stamp in its header (the same bytes on every build).
pkg_expect_plain_gzip() {
    gzip -t "$2" || pkg_fail "$1: $2 is not a sound gzip file"
    local header
    header=$(od -An -tx1 -N10 "$2" | tr -d ' \n')
    # ID1 ID2 CM, FLG 00 (no name), MTIME 0, XFL 02 (slowest, best), any OS
    [[ "$header" == 1f8b08000000000002?? ]] ||
        pkg_fail "$1: expected a gzip header 1f8b08000000000002.. (no name, no time, -9), got $header"
}
