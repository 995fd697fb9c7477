#!/usr/bin/env bash
# The Windows installer and the portable zip under Wine, in a fresh prefix
# of their own whose HOME is a folder of the run's and whose menu builder is
# off, so that nothing reaches the user's home or menus. For one user and
# for all users: a silent install puts the files, the Start-menu and desktop
# links and the Uninstall entry; the game starts from the link and from the
# installed path and ends with 0; the silent uninstall named by the entry
# takes it all away again. An upgrade over an earlier version leaves one
# entry; the zip's game runs in place; the installer's pages, clicked
# through, install as the silent run does.
#   installer_test.sh SETUP.exe PORTABLE.zip kf_wine_probe.exe CPACK CPackConfig.cmake SOURCE_DIR [CASE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
SETUP=$1 PORTABLE=$2 W32_PROBE=$3 CPACK=$4 CPACK_CONFIG=$5 SOURCES=$6
shift 6
source "$here/wine.sh"
trap 'w32_cleanup $?' EXIT

for tool in wine wineserver Xvfb xdotool import unzip "$W32_CONVERT"; do
    command -v "$tool" >/dev/null || w32_fail "$tool is missing: tools/install-deps.sh lists it"
done
[[ -f "$SETUP" && -f "$PORTABLE" ]] || w32_fail "expected the installer and the zip, got $SETUP and $PORTABLE"

readonly UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kistenflitz'
VERSION=$(sed -n 's/^project(Kistenflitz VERSION \([0-9.]*\).*/\1/p' "$SOURCES/CMakeLists.txt")
PUBLISHER=$(sed -n 's/^Copyright: [0-9, -]* //p' "$SOURCES/packaging/copyright" | head -n 1)
[[ -n "$VERSION" && -n "$PUBLISHER" ]] || w32_fail "no project version or publisher to compare with"

# w32_wine PROGRAM ARGUMENT...: a Windows program's output, through a file
# (a server that the call starts would hold a pipe open), without CRs.
w32_wine() {
    local file="$W32_TMP/wine.out" status=0
    timeout 60 wine "$@" >"$file" 2>&1 </dev/null || status=$?
    tr -d '\r' <"$file"
    return "$status"
}

# unix_path WINDOWS-PATH: where a path of the prefix's drive C lies here.
unix_path() {
    local rest=${1#[Cc]:\\}
    echo "$WINEPREFIX/drive_c/${rest//\\//}"
}

# The prefix's own folders, as the shell names them for this user.
user_folders() {
    local user
    user=$(id -un)
    USER_PROGRAMS="C:\\users\\$user\\AppData\\Local\\Programs\\Kistenflitz"
    USER_MENU="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Kistenflitz.lnk"
    USER_DESKTOP="C:\\users\\$user\\Desktop\\Kistenflitz.lnk"
    ALL_PROGRAMS='C:\Program Files\Kistenflitz'
    ALL_MENU='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kistenflitz.lnk'
    ALL_DESKTOP='C:\users\Public\Desktop\Kistenflitz.lnk'
}

# reg_query KEY ARGUMENT...: what `reg query` says. A missing key or value
# is said in words, so no words at all mean that reg did not run (a client
# that meets the server as it ends, after the last program): it is asked
# again.
reg_query() {
    local deadline=$(($(w32_now_ms) + 20000)) answer
    while :; do
        answer=$(w32_wine reg query "$@" 2>&1) || true
        [[ -n "$answer" ]] && { echo "$answer"; return 0; }
        (($(w32_now_ms) < deadline)) || w32_fail "reg query $* said nothing within 20 s"
        sleep 0.2
    done
}

# reg_value ROOT NAME: a value of the Uninstall entry as `reg query` shows
# it ("REG_SZ text", "REG_DWORD 0x1"); empty when it is not there.
reg_value() {
    reg_query "$1\\$UNINSTALL_KEY" /v "$2" | sed -n -E "s/^ +$2 +(REG_[A-Z_]+) +(.*)$/\\1 \\2/p"
}

# expect_entry ROOT FOLDER MODE: the Uninstall entry under ROOT, every value
# as Windows' "Apps" list reads it, for a game installed in FOLDER.
expect_entry() {
    local root=$1 folder=$2 mode=$3 name expected got size game
    local -A values=(
        [DisplayName]="REG_SZ Kistenflitz"
        [DisplayIcon]="REG_SZ $folder\\Kistenflitz.exe,0"
        [DisplayVersion]="REG_SZ $VERSION"
        [Publisher]="REG_SZ $PUBLISHER"
        [InstallLocation]="REG_SZ $folder"
        [UninstallString]="REG_SZ \"$folder\\Deinstallieren.exe\" $mode"
        [QuietUninstallString]="REG_SZ \"$folder\\Deinstallieren.exe\" /S $mode"
        [NoModify]="REG_DWORD 0x1"
        [NoRepair]="REG_DWORD 0x1"
    )
    # The entry as a whole first: under load Wine's registry has been seen
    # to answer for a moment without the key a finished installer wrote.
    local deadline=$(($(w32_now_ms) + 20000))
    until [[ -n "$(reg_value "$root" DisplayName)" ]]; do
        (($(w32_now_ms) < deadline)) || break
        sleep 0.2
    done
    for name in "${!values[@]}"; do
        got=$(reg_value "$root" "$name")
        [[ "$got" == "${values[$name]}" ]] ||
            w32_fail "$root entry's $name: expected \"${values[$name]}\", got \"$got\" in: $(reg_query "$root\\$UNINSTALL_KEY")"
    done
    # In KB, what the folder holds: at least the game, at most the folder.
    got=$(reg_value "$root" EstimatedSize)
    [[ "$got" =~ ^REG_DWORD\ 0x([0-9a-f]+)$ ]] || w32_fail "$root entry's EstimatedSize: expected a REG_DWORD, got \"$got\""
    size=$(du -sk "$(unix_path "$folder")" | cut -f1)
    game=$(($(stat -c %s "$(unix_path "$folder")/Kistenflitz.exe") / 1024))
    ((16#${BASH_REMATCH[1]} >= game && 16#${BASH_REMATCH[1]} <= size + 8)) ||
        w32_fail "$root entry's EstimatedSize: expected about the folder's $size KB, got $((16#${BASH_REMATCH[1]})) KB"
}

# expect_link LINK FOLDER: a shell link to the installed game.
expect_link() {
    local link
    [[ -f "$(unix_path "$1")" ]] || w32_fail "no link at $1"
    link=$(w32_probe link "$1") || w32_fail "link $1: $link"
    [[ "$link" == *"target=$2\\Kistenflitz.exe"$'\n'*"folder=$2"$'\n'*"icon=$2\\Kistenflitz.exe,0"* ]] ||
        w32_fail "link $1: expected the game in $2, its folder and icon, got: $link"
}

# expect_installed FOLDER: the game, its licence and the uninstaller, nothing else.
expect_installed() {
    local listing
    listing=$(cd "$(unix_path "$1")" && ls | tr '\n' ' ')
    [[ "$listing" == "Deinstallieren.exe Kistenflitz.exe LIZENZ.txt " ]] ||
        w32_fail "installed in $1: expected Deinstallieren.exe Kistenflitz.exe LIZENZ.txt, got $listing"
    grep -q 'Permission is hereby granted' "$(unix_path "$1")/LIZENZ.txt" || w32_fail "LIZENZ.txt holds no licence"
}

# install ARGUMENT...: the installer, silently; it ends when it is done.
install() {
    local status=0
    timeout 120 wine "$SETUP" /S "$@" </dev/null >"$W32_TMP/setup.log" 2>&1 || status=$?
    ((status == 0)) || w32_fail "the silent installer $* ended with $status"
}

# game_runs WHAT LAUNCH-ARGUMENT...: the game started so comes up with its
# window and, closed from its taskbar entry, ends with 0. The program is
# named by its folder, since a link's game is a child of `start`.
game_runs() {
    local what=$1 program=$2 pid deadline listing
    shift 2
    w32_launch pid "$@"
    deadline=$(($(w32_now_ms) + 20000))
    until listing=$(w32_probe windows "$program") && grep 'class=KistenflitzForm' <<<"$listing" | grep -q 'visible=1'; do
        (($(w32_now_ms) < deadline)) || w32_fail "$what: no game window of $program within 20 s: $listing"
        sleep 0.2
    done
    w32_probe close-taskbar "$program" >/dev/null
    w32_expect_exit "$pid" 0 10 "$what"
}

# uninstall_quietly ROOT: runs what the entry's QuietUninstallString says.
uninstall_quietly() {
    local command
    command=$(reg_value "$1" QuietUninstallString)
    [[ "$command" =~ ^REG_SZ\ \"([^\"]+)\"\ (.*)$ ]] || w32_fail "$1 entry: no QuietUninstallString to run, got \"$command\""
    # shellcheck disable=SC2086  # the switches
    timeout 60 wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} </dev/null >"$W32_TMP/uninstall.log" 2>&1 ||
        w32_fail "the quiet uninstall of $1 failed: $(cat "$W32_TMP/uninstall.log")"
}

# expect_gone ROOT FOLDER LINK...: the uninstaller runs on from a copy of
# itself after its start returned: wait until the folder, the links and the
# entry are gone.
expect_gone() {
    local root=$1 folder=$2 deadline left
    shift 2
    deadline=$(($(w32_now_ms) + 60000))
    while :; do
        left=()
        [[ -e "$(unix_path "$folder")" ]] && left+=("$folder")
        for link in "$@"; do [[ -e "$(unix_path "$link")" ]] && left+=("$link"); done
        [[ -n "$(reg_value "$root" DisplayName)" ]] && left+=("$root\\$UNINSTALL_KEY")
        ((${#left[@]} == 0)) && return 0
        (($(w32_now_ms) < deadline)) || w32_fail "after the uninstall, still there after 60 s: ${left[*]}"
        sleep 0.3
    done
}

# --- the cases ------------------------------------------------------------

# The installer is a 64-bit program (a 32-bit one would not start where
# Windows has no 32-bit layer, and under a 64-bit Wine ends with 0 having
# done nothing) and says who it is, in German.
case_setup_file() {
    local offset machine info expected
    offset=$(od -An -tu4 -j 60 -N 4 "$SETUP" | tr -d ' ')
    machine=$(od -An -tx2 -j $((offset + 4)) -N 2 "$SETUP" | tr -d ' ')
    [[ "$(head -c 2 "$SETUP")" == MZ && "$machine" == 8664 ]] ||
        w32_fail "the installer: expected a program for x86-64 (machine 8664), got machine $machine"
    info=$(w32_probe version "Z:$SETUP") || w32_fail "the installer's version information: $info"
    for expected in "ProductName=Kistenflitz" "ProductVersion=$VERSION" "CompanyName=$PUBLISHER" \
        "FileDescription=Kistenflitz installieren"; do
        grep -qxF "$expected" <<<"$info" || w32_fail "the installer's version information: expected \"$expected\", got: $info"
    done
    [[ "$info" == "language=0407 "* ]] || w32_fail "the installer's version information: expected German, got: $info"
}

case_current_user() {
    user_folders
    install
    expect_installed "$USER_PROGRAMS"
    expect_link "$USER_MENU" "$USER_PROGRAMS"
    expect_link "$USER_DESKTOP" "$USER_PROGRAMS"
    expect_entry HKCU "$USER_PROGRAMS" /CurrentUser
    [[ -z "$(reg_value HKLM DisplayName)" ]] || w32_fail "an install for one user wrote an entry for all users"
    # The desktop link lies in the run's HOME, never in the user's own.
    [[ -f "$HOME/Kistenflitz.lnk" || -f "$HOME/Desktop/Kistenflitz.lnk" ]] ||
        w32_fail "the desktop link is not in the run's HOME ($HOME)"
    game_runs "the game from the Start-menu link" '\Programs\Kistenflitz\Kistenflitz.exe' start /wait "$USER_MENU"
    game_runs "the game from its installed path" '\Programs\Kistenflitz\Kistenflitz.exe' "$USER_PROGRAMS\\Kistenflitz.exe"
    uninstall_quietly HKCU
    expect_gone HKCU "$USER_PROGRAMS" "$USER_MENU" "$USER_DESKTOP"
}

case_all_users() {
    user_folders
    install /AllUsers
    expect_installed "$ALL_PROGRAMS"
    expect_link "$ALL_MENU" "$ALL_PROGRAMS"
    expect_link "$ALL_DESKTOP" "$ALL_PROGRAMS"
    expect_entry HKLM "$ALL_PROGRAMS" /AllUsers
    [[ -z "$(reg_value HKCU DisplayName)" ]] || w32_fail "an install for all users wrote an entry for one user"
    game_runs "the game from the common Start-menu link" '\Program Files\Kistenflitz\Kistenflitz.exe' start /wait "$ALL_MENU"
    game_runs "the game from its path under Program Files" '\Program Files\Kistenflitz\Kistenflitz.exe' \
        "$ALL_PROGRAMS\\Kistenflitz.exe"
    uninstall_quietly HKLM
    expect_gone HKLM "$ALL_PROGRAMS" "$ALL_MENU" "$ALL_DESKTOP"
}

# An earlier version, packed by CPack from the same files under the version
# 0.9, then this one over it: one entry, of this version, one link, the
# files of this version; its uninstaller then leaves nothing.
case_upgrade() {
    local earlier entries
    user_folders
    rm -rf "$W32_TMP/earlier"
    "$CPACK" --config "$CPACK_CONFIG" -G NSIS -D CPACK_PACKAGE_VERSION=0.9 -B "$W32_TMP/earlier" >"$W32_TMP/earlier.log" 2>&1 ||
        w32_fail "could not pack an earlier version: $(tail -n 20 "$W32_TMP/earlier.log")"
    earlier=$(ls "$W32_TMP/earlier/"*-Setup.exe)
    timeout 120 wine "$earlier" /S </dev/null >"$W32_TMP/setup.log" 2>&1 || w32_fail "the earlier version did not install"
    [[ "$(reg_value HKCU DisplayVersion)" == "REG_SZ 0.9" ]] ||
        w32_fail "the earlier version's entry: expected 0.9, got \"$(reg_value HKCU DisplayVersion)\""
    install
    entries=$(reg_query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' | grep -ci 'kistenflitz' || true)
    [[ "$entries" == 1 ]] || w32_fail "after the upgrade: expected one Uninstall entry, got $entries"
    expect_entry HKCU "$USER_PROGRAMS" /CurrentUser
    expect_installed "$USER_PROGRAMS"
    expect_link "$USER_MENU" "$USER_PROGRAMS"
    uninstall_quietly HKCU
    expect_gone HKCU "$USER_PROGRAMS" "$USER_MENU" "$USER_DESKTOP"
}

# The zip holds one folder with the game, its licence and the German
# read-me; the game runs from there and leaves the folder as it was.
case_portable() {
    local folder listing readme
    rm -rf "$WINEPREFIX/drive_c/kf/portable"
    mkdir -p "$WINEPREFIX/drive_c/kf/portable"
    unzip -q "$PORTABLE" -d "$WINEPREFIX/drive_c/kf/portable"
    folder=$(basename "$PORTABLE" .zip)
    listing=$(cd "$WINEPREFIX/drive_c/kf/portable" && find . -type f | sort | tr '\n' ' ')
    [[ "$listing" == "./$folder/Kistenflitz.exe ./$folder/LIESMICH.txt ./$folder/LIZENZ.txt " ]] ||
        w32_fail "the zip: expected $folder/ with Kistenflitz.exe, LIESMICH.txt and LIZENZ.txt, got $listing"
    readme="$WINEPREFIX/drive_c/kf/portable/$folder/LIESMICH.txt"
    # UTF-8 with its byte order mark and Windows' line ends, in German.
    [[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" == efbbbf ]] || w32_fail "LIESMICH.txt: expected a UTF-8 byte order mark"
    (($(grep -c $'\r$' "$readme") == $(wc -l <"$readme"))) || w32_fail "LIESMICH.txt: expected CR LF at every line's end"
    grep -q 'Entfernen: den Ordner löschen' "$readme" || w32_fail "LIESMICH.txt: expected how to remove the game"
    game_runs "the zip's game in place" "\\portable\\$folder\\Kistenflitz.exe" \
        "$WINEPREFIX/drive_c/kf/portable/$folder/Kistenflitz.exe"
    listing=$(cd "$WINEPREFIX/drive_c/kf/portable" && find . | sort | tr '\n' ' ')
    [[ "$listing" == ". ./$folder ./$folder/Kistenflitz.exe ./$folder/LIESMICH.txt ./$folder/LIZENZ.txt " ]] ||
        w32_fail "the zip's folder after a game: expected it unchanged, got $listing"
    [[ -z "$(reg_value HKCU DisplayName)" ]] || w32_fail "the zip's game wrote an Uninstall entry"
}

# page_shows NAME TEXT...: waits for the wizard's page that shows every
# text (controls' class and text, one a line, as the probe reads them),
# keeps a picture of it in W32_SCREENSHOTS when that is set, and sets PAGE
# to what it shows.
page_shows() {
    local name=$1 deadline text missing window
    shift
    deadline=$(($(w32_now_ms) + 30000))
    while :; do
        PAGE=$(w32_probe dialog "$WIZARD") || PAGE=""
        missing=""
        for text in "$@"; do [[ "$PAGE" == *"$text"* ]] || { missing=$text; break; }; done
        [[ -z "$missing" ]] && break
        (($(w32_now_ms) < deadline)) || w32_fail "page $name: expected \"$missing\" on it within 30 s, got: $PAGE"
        sleep 0.2
    done
    if [[ -n "${W32_SCREENSHOTS:-}" ]]; then
        window=$(wizard_window)
        timeout 10 import -window "$window" "png:$W32_TMP/page.png" &&
            "$W32_CONVERT" "$W32_TMP/page.png" -strip "$W32_SCREENSHOTS/$name.png"
    fi
}

# wizard_window: the wizard's X window; its title takes the page's
# sub-caption after the program's name.
wizard_window() {
    local deadline=$(($(w32_now_ms) + 10000)) window
    while :; do
        window=$(timeout 10 xdotool search --onlyvisible --name "^$WIZARD" 2>/dev/null | head -n 1) || true
        [[ -n "$window" ]] && { echo "$window"; return 0; }
        (($(w32_now_ms) < deadline)) || w32_fail "no window named \"$WIZARD...\" within 10 s"
        sleep 0.1
    done
}

# next_page: the page's default button, as Enter presses it.
next_page() { w32_key "$(wizard_window)" Return; }

# The installer clicked through with Enter, page by page, as a player with
# administrator rights sees it: the welcome, the licence, the choice of
# users (for this user alone by default), the parts (the desktop link
# chosen), the folder, the end with the game started from it; then the
# uninstaller the entry names, page by page too.
case_pages() {
    local pid command
    user_folders
    WIZARD="Installation von Kistenflitz"
    w32_launch pid "$SETUP"
    page_shows installer-1-welcome "Willkommen zur Installation" "Kistenflitz $VERSION"
    next_page
    page_shows installer-2-licence "Lizenzabkommen" "Permission is hereby granted" "Copyright (c) "
    next_page
    page_shows installer-3-users "Installation für alle Benutzer dieses Computers [ ]" "Installation nur für mich [x]"
    next_page
    page_shows installer-4-parts "Komponenten auswählen"
    next_page
    page_shows installer-5-folder "Zielverzeichnis auswählen" "Edit: $USER_PROGRAMS"
    next_page
    page_shows installer-6-done "Kistenflitz jetzt starten [x]"
    next_page
    w32_expect_exit "$pid" 0 30 "the installer's last page"
    # "Kistenflitz jetzt starten" started the game.
    local deadline listing
    deadline=$(($(w32_now_ms) + 20000))
    until listing=$(w32_probe windows '\Programs\Kistenflitz\Kistenflitz.exe') &&
        grep 'class=KistenflitzForm' <<<"$listing" | grep -q 'visible=1'; do
        (($(w32_now_ms) < deadline)) || w32_fail "the last page started no game: $listing"
        sleep 0.2
    done
    w32_probe close-taskbar '\Programs\Kistenflitz\Kistenflitz.exe' >/dev/null
    expect_installed "$USER_PROGRAMS"
    expect_link "$USER_MENU" "$USER_PROGRAMS"
    expect_link "$USER_DESKTOP" "$USER_PROGRAMS"
    expect_entry HKCU "$USER_PROGRAMS" /CurrentUser

    command=$(reg_value HKCU UninstallString)
    [[ "$command" =~ ^REG_SZ\ \"([^\"]+)\"\ (.*)$ ]] || w32_fail "no UninstallString to run, got \"$command\""
    WIZARD="Deinstallation von Kistenflitz"
    # shellcheck disable=SC2086  # the switch
    w32_launch pid "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]}
    page_shows uninstaller-1-confirm "$USER_PROGRAMS"
    next_page
    page_shows uninstaller-2-done "Die Deinstallation wurde erfolgreich abgeschlossen." "&Beenden"
    next_page
    expect_gone HKCU "$USER_PROGRAMS" "$USER_MENU" "$USER_DESKTOP"
}

# --- the run --------------------------------------------------------------

# The prefix's server stays up for the whole case. Left to itself it ends
# a moment after the last program, saving the registry as it goes, and a
# program started then (reg, after the installer) can meet a new server that
# read the registry before the old one had written it.
server_up() { timeout 30 wineserver -p </dev/null >/dev/null 2>&1 || w32_fail "the prefix's server did not start"; }

cases=(setup_file current_user all_users upgrade portable pages)
wanted=("$@")
w32_log "making a fresh prefix in $W32_TMP"
w32_make_prefix
w32_start_xvfb 1280x1024
passed=0
failed=0
for name in "${cases[@]}"; do
    if ((${#wanted[@]} > 0)) && [[ " ${wanted[*]} " != *" $name "* ]]; then continue; fi
    startMs=$(w32_now_ms)
    server_up
    if (set -euo pipefail; "case_$name"); then
        ((++passed))
        w32_log "$name: passed ($(($(w32_now_ms) - startMs)) ms)"
    else
        ((++failed))
        w32_log "$name: FAILED"
    fi
    w32_end_wine
done
echo "wine: $passed passed, $failed failed"
((failed == 0))
